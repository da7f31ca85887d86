// quenor: reduced stress tensor from fault-slip data.
int main() { return 0; }
