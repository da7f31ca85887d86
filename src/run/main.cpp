// quenor: the reduced stress tensor that best explains a set of fault-slip data.
#include "run/driver.hpp"
#include "shared/run_context.hpp"

int main() {
  RunContext run;
  return runDialogue(run);
}
