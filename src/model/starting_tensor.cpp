// Starting tensors: the parameter vector of each draw of the random stage, or
// the imposed tensor, as the choice INDX says.
//
//   INDX 1   PHI, TETA, PSI = PI.u each, R = u
//   INDX 2   SIGMA(1) axis imposed, SIGMA(3) axis drawn perpendicular to it, R = u
//   INDX 3   SIGMA(3) axis imposed, PHI = PI.u, R = u
//   INDX 4   both axes imposed, R = u
//   INDX 5   both axes and R imposed
//
// A line of azimuth D and plunge P (degrees) has the unit vector
//   (cos p.cos a, cos p.sin a, -sin p),  p = P.DEGRAD,  a = ((450 - D) mod 360).DEGRAD
// so a is its angle from east, counter-clockwise.
#include <cmath>
#include <cstdint>

#include "model/axes.hpp"
#include "model/generator.hpp"
#include "model/starting_tensor.hpp"
#include "model/unit_range.hpp"
#include "shared/run_state.hpp"

namespace model {

namespace {

struct Line {
  float a;  // angle from east, radians
  float p;  // plunge, radians
  float x, y, z;
};

Line line(std::int32_t D, std::int32_t P) {
  Line l;
  // In 64 bits: no azimuth a 32-bit field holds makes 450 - D overflow.
  l.p = static_cast<float>(P) * angles::DEGRAD;
  l.a = static_cast<float>((450 - static_cast<std::int64_t>(D)) % 360) * angles::DEGRAD;
  l.x = std::cos(l.p) * std::cos(l.a);
  l.y = std::cos(l.p) * std::sin(l.a);
  l.z = -std::sin(l.p);
  return l;
}

// Angles of the tensor whose SIGMA(1) axis is e1 and SIGMA(3) axis is e3; a
// vertical SIGMA(3) axis leaves PSI as the angle of e1 from east.
void angles(const Line& e1, float e3x, float e3y, float e3z, float& PSI, float& TETA,
            float& PHI) {
  if (!anglesFromAxes(e1.x, e1.y, e3x, e3y, e3z, 0.001f, PSI, TETA, PHI)) {
    PHI = 0.0f;
    TETA = 0.0f;
    PSI = e1.a;
  }
}

// The same tensor with PSI in [0, PI).
void normalise(const RunState& run, float& PSI, float& TETA, float& PHI) {
  const float PI = run.BLOCK.PI;
  if (PSI >= PI) {
    PSI = PSI - PI;
    TETA = PI - TETA;
    PHI = PI - PHI;
  }
}

// INDX 2: alpha = PI.u turns the SIGMA(3) axis in the plane normal to e1.
//   e3 = (cos a1.sin p1.(-sin alpha) - sin a1.cos alpha,
//         sin a1.sin p1.(-sin alpha) + cos a1.cos alpha,
//         cos p1.(-sin alpha))
void drawAboutSigma1(RunState& run, float& PSI, float& TETA, float& PHI, float& R) {
  const Line e1 = line(run.CHOSEN.DIR1, run.CHOSEN.PEND1);
  float ALPHA;
  RINDU(run.RANDOM, ALPHA, run.BLOCK.PI);
  const float ca = std::cos(e1.a), sa = std::sin(e1.a);
  const float cp = std::cos(e1.p), sp = std::sin(e1.p);
  const float sal = std::sin(ALPHA), cal = std::cos(ALPHA);
  const float e3x = ca * sp * (-sal) - sa * cal;
  const float e3y = sa * sp * (-sal) + ca * cal;
  const float e3z = cp * (-sal);
  angles(e1, e3x, e3y, e3z, PSI, TETA, PHI);
  normalise(run, PSI, TETA, PHI);
  RINDU(run.RANDOM, R, 1.0f);
}

// INDX 3: PHI = PI.u about the SIGMA(3) axis (a3, p3).
//   TETA = PI/2 - p3,  PSI = a3 - PI/2 (plus 2 PI when negative)
void drawAboutSigma3(RunState& run, float& PSI, float& TETA, float& PHI, float& R) {
  const float PI = run.BLOCK.PI;
  const Line e3 = line(run.CHOSEN.DIR3, run.CHOSEN.PEND3);
  RINDU(run.RANDOM, PHI, PI);
  TETA = PI / 2.0f - e3.p;
  PSI = e3.a - PI / 2.0f;
  if (PSI < 0.0f) PSI = PSI + 2.0f * PI;
  normalise(run, PSI, TETA, PHI);
  RINDU(run.RANDOM, R, 1.0f);
}

void drawFree(RunState& run, float& PSI, float& TETA, float& PHI, float& R) {
  RINDU(run.RANDOM, PHI, run.BLOCK.PI);
  RINDU(run.RANDOM, TETA, run.BLOCK.PI);
  RINDU(run.RANDOM, PSI, run.BLOCK.PI);
  RINDU(run.RANDOM, R, 1.0f);
}

// A new random draw for INDX 1, 2 or 3 (the draws of the first call and of
// the later calls alike).
void drawRandom(RunState& run, std::int32_t INDX, float& PSI, float& TETA, float& PHI, float& R) {
  switch (INDX) {
    case 1:
      drawFree(run, PSI, TETA, PHI, R);
      break;
    case 2:
      drawAboutSigma1(run, PSI, TETA, PHI, R);
      break;
    case 3:
      drawAboutSigma3(run, PSI, TETA, PHI, R);
      break;
    default:
      break;
  }
}

// The first draw. With INDX 5 R is the imposed one, already in R.
void firstDraw(RunState& run, float& PSI, float& TETA, float& PHI, float& R) {
  const std::int32_t INDX = run.TIRAZ.INDX;
  switch (INDX) {
    case 1:
    case 2:
    case 3:
      drawRandom(run, INDX, PSI, TETA, PHI, R);
      break;
    case 4:
    case 5: {
      const Line e1 = line(run.CHOSEN.DIR1, run.CHOSEN.PEND1);
      const Line e3 = line(run.CHOSEN.DIR3, run.CHOSEN.PEND3);
      angles(e1, e3.x, e3.y, e3.z, PSI, TETA, PHI);
      normalise(run, PSI, TETA, PHI);
      if (INDX == 4) RINDU(run.RANDOM, R, 1.0f);
      break;
    }
    default:
      break;  // no starting tensor for another INDX
  }
}

}  // namespace

void EULAZ(RunState& run, int KDRAW, float& PSI, float& TETA, float& PHI, float& R) {
  if (KDRAW == 1) {
    firstDraw(run, PSI, TETA, PHI, R);
    return;
  }
  switch (run.TIRAZ.INDX) {
    case 1:
    case 2:
    case 3:
      drawRandom(run, run.TIRAZ.INDX, PSI, TETA, PHI, R);
      break;
    case 4:
      RINDU(run.RANDOM, R, 1.0f);
      break;
    case 5:
      break;  // one draw only
    default:
      break;
  }
}

}  // namespace model
