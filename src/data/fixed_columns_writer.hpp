#pragma once
// Faults written as the data file the program reads: a title line, one
// record per datum in the reader's columns, and the end record.
//
//   columns 3-5 strike, 10-11 dip, 17 dip quadrant, 21-22 pitch, 26 pitch
//   quadrant, 29-31 striation azimuth (blank: the pitch form), 35 sense,
//   70-72 number, 74-76 label.
#include <string>
#include <string_view>
#include <vector>

#include "data/data_record.hpp"
#include "data/field_faults.hpp"

namespace data {

struct WrittenRecord {
  DataRecord record;
  double lossDeg = 0;  // largest angle between the fault's normal and slip and those the record gives
};

// The record of a fault in whole degrees, in the form that loses least: the
// azimuth form where the striation was given by its trend and the rounded
// azimuth gives it back at least as well as the pitch, else the pitch form.
// The strike follows the right-hand rule; the quadrant letters are the
// nearest cardinal points; the sense is the fault's own letter where it still
// decides the slip on the rounded record, else N or I for a pitch of 45 or
// more and D or S below. The number and label are copied (the label cut to
// three characters). A fault that holds its own record (a row of the azimuth
// form in whole degrees) is written as that record, where it reads back the
// fault at least as well.
WrittenRecord writeFaultRecord(const FieldFault& fault);

// One record as a line of the data file, trailing blanks dropped, no line end.
std::string fixedColumnsLine(const DataRecord& REC);

// The whole data file: the title (cut to 80 characters), a line per record,
// the end record (999 in columns 3-5); every line ends with '\n'.
std::string fixedColumnsFile(std::string_view title, const std::vector<DataRecord>& records);

}  // namespace data
