/*
 * Turns a table of focal mechanisms into the fault table a run reads. The table is parsed, and the
 * events of the chosen station go to chooseNodalPlanes. Each event whose other nodal plane wins
 * has that plane written on its own line. The plane number chosen is kept by table line, so that
 * markNodalPlanes can tag each datum of the finished run with it.
 */
#include "run/focal_input.hpp"

#include "data/focal_table.hpp"
#include "run/focal_choice.hpp"

namespace run {

FocalInput focalInput(const std::string& fileName, const std::shared_ptr<const InputBytes>& bytes,
                      data::CsvLayout layout, const std::string& station, double mu) {
  FocalInput out;
  out.table = bytes;
  // Absent or unreadable bytes return with the table still set to them, no errors and an empty
  // map, so the run itself reports the failure.
  if (!bytes || !bytes->error.empty()) return out;
  const data::FocalTable t = data::readFocalTable(bytes->text, fileName, layout);
  for (const std::string& e : t.errors) out.errors.push_back("quenor: " + e);
  if (!out.errors.empty()) return out;
  // The events of this site; the rows of other stations stay as given.
  std::vector<std::size_t> site;
  // planes holds every event, so rows of other stations are rewritten as given; given holds only
  // this site's events, its index k matching site[k] and choice.plane[k].
  std::vector<data::NodalPlane> given, planes;
  for (std::size_t i = 0; i < t.events.size(); ++i) {
    planes.push_back(t.events[i].given);
    if (station.empty() || t.events[i].station == station) {
      site.push_back(i);
      given.push_back(t.events[i].given);
    }
  }
  const FocalChoice choice = chooseNodalPlanes(given, mu);
  for (std::size_t k = 0; k < site.size(); ++k) {
    const data::FocalEvent& e = t.events[site[k]];
    if (choice.plane[k] == 2) planes[site[k]] = auxiliaryPlane(e.given);
    out.planeOfLine[e.line] = choice.plane[k];
  }
  // No warning for a site without events, where nothing was chosen.
  if (!site.empty() && !choice.settled) {
    out.warnings.push_back(RunWarning{fileName, 0,
                                      "the choice of the focal mechanisms' fault planes still changed after " +
                                          std::to_string(choice.rounds) +
                                          " answers: the planes of the last answer are taken",
                                      "focal_planes", {}});
  }
  out.table = std::make_shared<const InputBytes>(InputBytes{data::rewriteFocalTable(t, planes), {}});
  return out;
}

void markNodalPlanes(RunResult& r, const FocalInput& in) {
  for (DatumResult& d : r.data) {
    const auto it = in.planeOfLine.find(d.line);
    // Data from lines outside the map get 0.
    d.nodalPlane = it == in.planeOfLine.end() ? 0 : it->second;
  }
}

}  // namespace run
