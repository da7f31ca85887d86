#pragma once
// The bedding a datum's beds lie in today: the azimuth of its steepest
// descent, its dip, and whether the beds are overturned (their way-up facing
// down). Degrees.
namespace data {

struct Bedding {
  double dipDirection = 0;  // degrees, [0, 360)
  double dip = 0;           // degrees, [0, 90]
  bool overturned = false;
};

}  // namespace data
