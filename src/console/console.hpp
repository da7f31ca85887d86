#pragma once
// Console support: the settings of the console units, framed message boxes,
// the file-opening dialogue and the run banner. Every routine reads the units
// and switches of the run's IOCOM, set once by initsio.
#include <cstdint>
#include <string_view>

#include "shared/text.hpp"

struct RunContext;

namespace console {

struct HostQueries;

// Length of a file name variable: the longest path the system takes (PATH_MAX).
// A longer answer is refused with the reason, never cut.
inline constexpr int NAME_LENGTH = 4096;
using FileName = Text<NAME_LENGTH>;

// Settings ----------------------------------------------------------------
// IOCOM to its defaults (units 5/6, pause on, output levels T T F) and the
// settings listing in an "initsio" frame on iuout.
void initsio(RunContext& run);

// Message boxes -------------------------------------------------------------
// Frame "@" on iuout, around the progress lines of the routine NAME.
void submenuhead(RunContext& run, std::string_view NAME);
void menutail(RunContext& run);
// Error box "*" and warning box "/" on iuerrout; their tails pause on
// iuerrin while lpause is set (an exhausted console input ends the pause).
void errorhead(RunContext& run, std::string_view NAME);
void errortail00(RunContext& run);
void warninghead(RunContext& run, std::string_view NAME);
void warningtail00(RunContext& run);

// File-opening dialogue -----------------------------------------------------
// Significant part of TEXT: columns IFIRST..ILAST (1-based, inclusive) without
// the leading and trailing blanks; an all-blank text of length n gives n, n and
// an empty text 1, 0.
void textlen(std::int32_t& IFIRST, std::int32_t& ILAST, std::string_view TEXT);
// The significant part itself.
std::string_view significant(std::string_view TEXT);
// A name as shown "at its full length": blank-padded to 30 characters when
// shorter, whole (without trailing blanks) when longer.
std::string_view shownName(const FileName& NAME);

// Console prompt for a character value with a default (Return keeps it).
// CVALUE and CDEFAULT may be the same text. An answer longer than
// NAME_LENGTH is refused (the reason on standard error, the error box of an
// unreadable answer on the console) and the value asked again. An exhausted
// console input ends the run.
void inchardef(RunContext& run, FileName& CVALUE, std::string_view CPROMPT, std::string_view CDEFAULT);

// Connects a file to IUNIT after the dialogue "OPENING <label> FILE".
// FSTATUS "old": the file must exist; "unknown": written whole when the unit
// is closed (a regular file or /dev/null, never a file that is open on
// another unit nor the run's standard output or error). The reason of a
// refusal goes to standard error. MODE 0: the name is asked on the console
// (FNAME is the default and receives the name opened), a failure is reported
// in a warning box and the dialogue starts again; MODE 1: FNAME is opened and
// a failure ends the run with failure status; other modes: FNAME is opened and
// retried a bounded number of times.
void opef2(RunContext& run, FileName& FNAME, std::string_view FLABEL, std::int32_t IUNIT, std::string_view FSTATUS,
           std::int32_t MODE);

// Run banner ---------------------------------------------------------------
// Banner on iuout (program, version, release date, run date and time, host,
// authorship block), then one line read from iuin (end of input ends the run).
void quenorhead(RunContext& run, std::string_view PROGNAME, std::string_view VERSION, std::string_view DATE);
// The computer description "<system>-<processor>-<clock>", cut or padded.
void hostname(const HostQueries& QUERIES, Text<25>& HOST);
// Local time of day "hh:mm:ss" and date "yyyy-mm-dd".
void c8time(const HostQueries& QUERIES, Text<8>& TIME);
void c10date(const HostQueries& QUERIES, Text<10>& DATE);

}  // namespace console
