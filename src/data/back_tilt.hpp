#pragma once
// Back-tilting: faults that slipped before their beds were tilted, turned
// back with the beds. Every plane and striation is rotated about the
// bedding's strike until the bedding is horizontal with its way-up upward:
//   - an upright bed dipping DIP toward DIPDIR turns by DIP, its down-dip side
//     rising;
//   - an overturned bed (its way-up now facing down) turns the other way, by
//     180 - DIP, up through the vertical.
// Frame: x east, y north, z up; degrees.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/bedding.hpp"
#include "data/data_record.hpp"
#include "data/fixed_columns_writer.hpp"
#include "shared/space_vector.hpp"

namespace data {

// "DIPDIR/DIP" as given to --bedding (090/30, 90/30.5): dip direction from 0
// to 360, dip from 0 to 90; nothing when the text is not of that form.
std::optional<Bedding> parseBedding(std::string_view text);

// A direction turned back with the bed (backTilt), or tilted with it from
// its back-tilted place (tilt): tilt(backTilt(v)) = v.
space::V3 backTilt(const space::V3& v, const Bedding& b);
space::V3 tilt(const space::V3& v, const Bedding& b);

// A datum's plane and striation rotated as one rigid body: the record read
// as the run reads it (convertDatum), its normal and slip turned (tilt when
// FORWARD, else backTilt), and written again in whole degrees
// (writeFaultRecord; number and label kept). A plane the rotation turns
// over keeps its slip: the two walls exchange names, the sense letter follows.
WrittenRecord rotatedRecord(const DataRecord& record, const Bedding& b, bool forward = false);

// A line written as a record of the data file, field by field as the reader
// takes it (blank numbers 0, letters in upper case).
DataRecord recordOfLine(std::string_view line);

// The data file's text with each record up to the end record back-tilted;
// the title, the end record and what follows are kept as they were, and so
// is a line that is not written as a record (fitsDataColumns).
std::string backTiltDataFile(std::string_view text, const Bedding& b);
// The same with a bedding of its own for each record: the k-th record (the
// k-th line written as a record before the end record) is turned back by
// BEDDINGS[k]; a record without one (nothing there, or past the list) is
// kept as it was written.
std::string backTiltDataFile(std::string_view text, const std::vector<std::optional<Bedding>>& beddings);

}  // namespace data
