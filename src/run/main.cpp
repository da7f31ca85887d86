// quenor: the reduced stress tensor that best explains a set of fault-slip data.
#include "run/driver.hpp"

int main() {
  MAIN__();
  return 0;
}
