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

#include "model/generator.hpp"
#include "model/tensor.hpp"
#include "model/unit_range.hpp"
#include "report/layout/io.hpp"
#include "shared/blocks.hpp"

namespace {

// The principal-axes record of the parameters file, read on the first draw
// and kept for the later draws of the run.
struct ChosenAxes {
  std::int32_t DIR1 = 0;
  std::int32_t PEND1 = 0;
  std::int32_t DIR3 = 0;
  std::int32_t PEND3 = 0;
};
ChosenAxes chosen;

struct Line {
  float a;  // angle from east, radians
  float p;  // plunge, radians
  float x, y, z;
};

Line line(std::int32_t D, std::int32_t P) {
  Line l;
  l.p = static_cast<float>(P) * model::DEGRAD;
  l.a = static_cast<float>((450 - D) % 360) * model::DEGRAD;
  l.x = std::cos(l.p) * std::cos(l.a);
  l.y = std::cos(l.p) * std::sin(l.a);
  l.z = -std::sin(l.p);
  return l;
}

// Angles of the tensor whose SIGMA(1) axis is e1 and SIGMA(3) axis is e3
// (row 3 of A = -e3; PHI from the component of e1 along the horizontal line
// n = (f2, f3, 0) of the plane normal to e3).
void angles(const Line& e1, float e3x, float e3y, float e3z, float& PSI, float& TETA,
            float& PHI) {
  const float PI = BLOCK.PI;
  const float d = std::sqrt(e3y * e3y + e3x * e3x);
  if (d > 0.001f) {
    const float f2 = e3y / d;
    const float f3 = -e3x / d;
    PHI = PI - model::acosUnit(e1.x * f2 + e1.y * f3);
    TETA = model::acosUnit(-e3z);
    PSI = model::asinUnit(f3);
    if (f2 < 0.0f) PSI = PI - PSI;
    if (PSI < 0.0f) PSI = PSI + 2.0f * PI;
  } else {
    PHI = 0.0f;
    TETA = 0.0f;
    PSI = e1.a;
  }
}

// The same tensor with PSI in [0, PI).
void normalise(float& PSI, float& TETA, float& PHI) {
  const float PI = BLOCK.PI;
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
void drawAboutSigma1(float& PSI, float& TETA, float& PHI, float& R) {
  const Line e1 = line(chosen.DIR1, chosen.PEND1);
  float ALPHA;
  RINDU(TIRAZ.ISEED, ALPHA, BLOCK.PI);
  const float ca = std::cos(e1.a), sa = std::sin(e1.a);
  const float cp = std::cos(e1.p), sp = std::sin(e1.p);
  const float sal = std::sin(ALPHA), cal = std::cos(ALPHA);
  const float e3x = ca * sp * (-sal) - sa * cal;
  const float e3y = sa * sp * (-sal) + ca * cal;
  const float e3z = cp * (-sal);
  angles(e1, e3x, e3y, e3z, PSI, TETA, PHI);
  normalise(PSI, TETA, PHI);
  RINDU(TIRAZ.ISEED, R, 1.0f);
}

// INDX 3: PHI = PI.u about the SIGMA(3) axis (a3, p3).
//   TETA = PI/2 - p3,  PSI = a3 - PI/2 (plus 2 PI when negative)
void drawAboutSigma3(float& PSI, float& TETA, float& PHI, float& R) {
  const float PI = BLOCK.PI;
  const Line e3 = line(chosen.DIR3, chosen.PEND3);
  RINDU(TIRAZ.ISEED, PHI, PI);
  TETA = PI / 2.0f - e3.p;
  PSI = e3.a - PI / 2.0f;
  if (PSI < 0.0f) PSI = PSI + 2.0f * PI;
  normalise(PSI, TETA, PHI);
  RINDU(TIRAZ.ISEED, R, 1.0f);
}

void drawFree(float& PSI, float& TETA, float& PHI, float& R) {
  RINDU(TIRAZ.ISEED, PHI, BLOCK.PI);
  RINDU(TIRAZ.ISEED, TETA, BLOCK.PI);
  RINDU(TIRAZ.ISEED, PSI, BLOCK.PI);
  RINDU(TIRAZ.ISEED, R, 1.0f);
}

// A new random draw for INDX 1, 2 or 3 (the draws of the first call and of
// the later calls alike).
void drawRandom(std::int32_t INDX, float& PSI, float& TETA, float& PHI, float& R) {
  switch (INDX) {
    case 1:
      drawFree(PSI, TETA, PHI, R);
      break;
    case 2:
      drawAboutSigma1(PSI, TETA, PHI, R);
      break;
    case 3:
      drawAboutSigma3(PSI, TETA, PHI, R);
      break;
    default:
      break;
  }
}

void firstDraw(float& PSI, float& TETA, float& PHI, float& R) {
  const std::int32_t INDX = TIRAZ.INDX;
  if (INDX != 1) {
    float RREAD;
    layout::listRead(3, chosen.DIR1, chosen.PEND1, chosen.DIR3, chosen.PEND3, RREAD);
    layout::write(8,
                  "(T20,'    PARAMETRES CHOISIS,  SIGMA 1   DIR=',I3,'  PEND=',I2,T86,'*',/,T20,'*    SIGMA 3  DIR=',I3,'  PEND=',I2,'   R=',F7.4,T86,'*')",
                  chosen.DIR1, chosen.PEND1, chosen.DIR3, chosen.PEND3, RREAD);
    if (INDX == 5) R = RREAD;
  }
  layout::write(8, "()");

  switch (INDX) {
    case 1:
    case 2:
    case 3:
      drawRandom(INDX, PSI, TETA, PHI, R);
      break;
    case 4:
    case 5: {
      const Line e1 = line(chosen.DIR1, chosen.PEND1);
      const Line e3 = line(chosen.DIR3, chosen.PEND3);
      angles(e1, e3.x, e3.y, e3.z, PSI, TETA, PHI);
      normalise(PSI, TETA, PHI);
      if (INDX == 4) RINDU(TIRAZ.ISEED, R, 1.0f);
      break;
    }
    default:
      layout::write(8, "(10X,'  CAS ANORMAL  ')");
      break;
  }
}

}  // namespace

void EULAZ(int KDRAW, float& PSI, float& TETA, float& PHI, float& R) {
  if (KDRAW == 1) {
    firstDraw(PSI, TETA, PHI, R);
    return;
  }
  switch (TIRAZ.INDX) {
    case 1:
    case 2:
    case 3:
      drawRandom(TIRAZ.INDX, PSI, TETA, PHI, R);
      break;
    case 4:
      RINDU(TIRAZ.ISEED, R, 1.0f);
      break;
    case 5:
      break;  // one draw only
    default:
      firstDraw(PSI, TETA, PHI, R);
      break;
  }
}
