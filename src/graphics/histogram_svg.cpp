// Histograms of the deviations: one box per datum in 5-degree classes, and
// the report's own classes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/picture_writers.hpp"
#include "graphics/pictures.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

namespace {

// Maps degrees to x linearly, with 0 at x0 and maxDeg at x1. For example, with x0 60, x1 610 and
// maxDeg 30, X(15) is 335.
struct Panel {
  double x0, x1, top, base;  // plot area
  double maxDeg;             // right end of the degree axis
  double X(double deg) const { return x0 + (x1 - x0) * deg / maxDeg; }
};

// The smallest of 1, 2, 5, 10, 20, 50, ... giving at most six count ticks.
int countStep(int maxCount) {
  // Tries 1, 2, 5, 10, 20, 50 and so on, taking the first step whose integer quotient
  // maxCount/step is at most 6. For 23, the quotients are 23, 11 and then 4, so the step is 5 and
  // the ticks are 5, 10, 15 and 20.
  for (int decade = 1;; decade *= 10) {
    for (int m : {1, 2, 5}) {
      if (maxCount / (m * decade) <= 6) return m * decade;
    }
  }
}

// Degree axis with ticks every 10 degrees (labels every 10 up to 90, every
// 20 beyond), a count axis with a few whole ticks, the panel's title.
std::string axes(const Panel& p, int maxCount, const std::string& title) {
  // Draws the baseline and the count axis, which reaches 6 units above the top of the plot area.
  std::string d = "M" + num(p.x0) + "," + num(p.base) + "H" + num(p.x1) + "M" + num(p.x0) + "," +
                  num(p.base) + "V" + num(p.top - 6);
  std::string t = "<text class=\"head\" x=\"" + num(p.x0) + "\" y=\"" + num(p.top - 16) + "\">" +
                  title + "</text>\n";
  const int labelStep = p.maxDeg > 90 ? 20 : 10;
  // The +0.5 keeps the tick at maxDeg itself, which is always a multiple of 10 here. Labels fall
  // every 20 degrees only when maxDeg passes 90.
  for (int deg = 0; deg <= p.maxDeg + 0.5; deg += 10) {
    d += "M" + num(p.X(deg)) + "," + num(p.base) + "v5";
    if (deg % labelStep == 0) {
      t += "<text class=\"small\" x=\"" + num(p.X(deg)) + "\" y=\"" + num(p.base + 18) +
           "\" text-anchor=\"middle\">" + std::to_string(deg) + "\xc2\xb0</text>\n";
    }
  }
  const int step = countStep(maxCount);
  // Ticks sit at multiples of the step, with a count of maxCount at the top of the panel. A count
  // equal to maxCount gets a tick only when it is a multiple of the step.
  for (int c = step; c <= maxCount; c += step) {
    const double y = p.base - (p.base - p.top) * c / maxCount;
    d += "M" + num(p.x0) + "," + num(y) + "h-4";
    t += "<text class=\"small\" x=\"" + num(p.x0 - 7) + "\" y=\"" + num(y + 4) +
         "\" text-anchor=\"end\">" + std::to_string(c) + "</text>\n";
  }
  return "<path class=\"tick\" d=\"" + d + "\"/>\n" + t;
}

std::string threshold(const Panel& p, const KeptThreshold& k, bool label) {
  // Draws nothing unless the data have both a largest kept deviation and a smallest left-out one.
  if (!k.largestKept || !k.smallestLeftOut) return "";
  // A kept deviation past the axis is clamped, so the line stays at the right edge instead of
  // leaving the panel.
  const double x = p.X(std::min(*k.largestKept, p.maxDeg));
  std::string s = "<path class=\"threshold\" d=\"M" + num(x) + "," + num(p.base) + "V" +
                  num(p.top - 4) + "\"/>\n";
  if (label) {
    s += "<text class=\"threshold-label\" x=\"" + num(p.x1) + "\" y=\"" + num(p.top + 4) +
         "\" text-anchor=\"end\">dashed: largest deviation kept, " + num(*k.largestKept, 1) +
         "\xc2\xb0</text>\n";
  }
  return s;
}

}  // namespace

void writeHistogramSvg(std::string& s, const RunResult& r, const PlotOptions& o) {
  // Builds the data view from the run and uses the same drawing as the page.
  writeHistogramSvg(s, r, o, dataView(r));
}

void writeHistogramSvg(std::string& s, const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data) {
  // A static empty list gives a valid reference when the run has no findings.
  static const std::vector<HistogramClass> none;
  const std::vector<HistogramClass>& histogram = r.findings ? r.findings->histogram : none;
  double largest = 0;
  for (const DatumView& d : data) largest = std::max(largest, d.deviationDeg);
  for (const HistogramClass& c : histogram) {
    // Only classes that hold data stretch the axis, so an empty high class cannot widen it.
    if (!c.numbers.empty()) largest = std::max(largest, static_cast<double>(c.high) / kDeg);
  }
  // The axis ends at the next multiple of 10 above largest + 0.01, limited to 30..180. For
  // example, 37.2 gives 40, exactly 40 gives 50, and no data give 30.
  const double maxDeg = std::min(180.0, std::max(30.0, std::ceil((largest + 0.01) / 10) * 10));
  const KeptThreshold kept = keptThreshold(data);

  const double W = o.small ? 220 : 640, H = o.small ? 140 : 470;
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"pic histogram\" width=\"" +
                  num(W, 0) + "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " +
                  num(H, 0) + "\">\n";

  // 5-degree classes: datum boxes stacked by increasing deviation.
  const Panel p1{60, W - 30, o.small ? 10.0 : 50.0, o.small ? 125.0 : 215.0, maxDeg};
  // maxDeg is a multiple of 10, so the 5-degree classes divide it exactly: 40 gives 8 classes.
  const int nClass = static_cast<int>(std::ceil(maxDeg / 5));
  std::vector<std::vector<const DatumView*>> classes(static_cast<std::size_t>(nClass));
  std::vector<const DatumView*> sorted;
  for (const DatumView& d : data) sorted.push_back(&d);
  // Data are sorted by deviation before they are placed, so each column stacks its smallest
  // deviation at the bottom. A stable sort keeps equal deviations in data order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto a, auto b) { return a->deviationDeg < b->deviationDeg; });
  for (const DatumView* d : sorted) {
    // The class is the deviation divided by 5, truncated. Clamping puts a deviation equal to
    // maxDeg, such as 180 when maxDeg is 180 (class 36), into the last class, 35.
    int c = static_cast<int>(d->deviationDeg / 5);
    c = std::clamp(c, 0, nClass - 1);
    classes[static_cast<std::size_t>(c)].push_back(d);
  }
  std::size_t most = 1;
  for (const auto& c : classes) most = std::max(most, c.size());
  // The count scale is at least 5, so a handful of data does not produce boxes as tall as the
  // panel.
  const int maxCount1 = static_cast<int>(std::max<std::size_t>(most, 5));
  const double boxH = (p1.base - p1.top) / maxCount1;
  const double boxW = p1.X(5) - p1.X(0);
  s += axes(p1, maxCount1, "Deviations in 5\xc2\xb0 classes (one box per datum)");
  {
    TextOut t(s);
    for (int c = 0; c < nClass; ++c) {
      const auto& members = classes[static_cast<std::size_t>(c)];
      for (std::size_t i = 0; i < members.size(); ++i) {
        const DatumView& d = *members[i];
        // Box i of a column has its top i + 1 box heights above the base.
        const double y = p1.base - boxH * static_cast<double>(i + 1);
        // A datum left out: a hollow box in its colour (filled when too thin
        // to show a hollow).
        const bool dense = boxH < 3, hollow = !d.kept && !dense;
        const std::string colour = deviationColourOf(d);
        t << "<rect class=\"box";
        if (dense) t << " dense";
        if (!d.kept) t << " out";
        t << "\" data-datum=\"";
        t.integer(d.number) << "\" x=\"";
        // A hollow box is inset by 1 unit on every side.
        t.num(p1.X(5.0 * c) + (hollow ? 1 : 0)) << "\" y=\"";
        t.num(y + (hollow ? 1 : 0)) << "\" width=\"";
        t.num(boxW - (hollow ? 2 : 0)) << "\" height=\"";
        t.num(boxH - (hollow ? 2 : 0)) << "\" fill=\"";
        if (hollow) {
          t << "#fff\" stroke=\"" << colour << '"';
        } else {
          t << colour << '"';
        }
        t << "/>\n";
        // White numbers on the dark half of the scale, black on the light.
        const bool onDark = !hollow && d.deviationDeg > 40;
        char idText[16];
        // to_chars writes the datum number into the buffer, and the view covers only the digits
        // written. Their count sets the width the label needs.
        const std::string_view id(idText, static_cast<std::size_t>(
                                              std::to_chars(idText, idText + sizeof idText, d.number).ptr - idText));
        // A number goes inside a box only on a full-size picture, when the box is at least 11
        // units tall and 7 units wide per digit plus 2.
        if (!o.small && boxH >= 11 && boxW >= 7 * static_cast<double>(id.size()) + 2) {
          t << "<text class=\"tiny boxnum";
          if (onDark) t << " ondark";
          t << "\" data-datum=\"" << id << "\" x=\"";
          t.num(p1.X(5.0 * c + 2.5)) << "\" y=\"";
          t.num(y + boxH / 2 + 3.2) << "\" text-anchor=\"middle\">" << id << "</text>\n";
        }
      }
      if (!members.empty() && !o.small) {
        t << "<text class=\"small\" x=\"";
        t.num(p1.X(5.0 * c + 2.5)) << "\" y=\"";
        // The class count sits 4 units above the top box of its column.
        t.num(p1.base - boxH * static_cast<double>(members.size()) - 4) << "\" text-anchor=\"middle\">";
        t.integer(static_cast<long long>(members.size())) << "</text>\n";
      }
    }
  }
  s += threshold(p1, kept, !o.small);
  // A small picture ends after the first panel, with no report-class panel.
  if (o.small) {
    s += "</svg>\n";
    return;
  }

  // The report's classes, true widths.
  const Panel p2{60, W - 30, 290, 420, maxDeg};
  std::size_t most2 = 1;
  for (const HistogramClass& c : histogram) most2 = std::max(most2, c.numbers.size());
  const int maxCount2 = static_cast<int>(std::max<std::size_t>(most2, 5));
  s += axes(p2, maxCount2, "Deviations in the report\xe2\x80\x99s classes (under the answer)");
  for (const HistogramClass& c : histogram) {
    const double lo = static_cast<double>(c.low) / kDeg, hi = static_cast<double>(c.high) / kDeg;
    // Drawing stops at the first class whose low bound is at or past the axis end. No class after
    // it is drawn.
    if (lo >= maxDeg) break;
    // A class reaching past the axis is cut at maxDeg, so the last bar can be narrower than the
    // class.
    const double x0 = p2.X(lo), x1 = p2.X(std::min(hi, maxDeg));
    const double n = static_cast<double>(c.numbers.size());
    const double h = (p2.base - p2.top) * n / maxCount2;
    if (n > 0) {
      s += "<rect class=\"bar\" x=\"" + num(x0) + "\" y=\"" + num(p2.base - h) + "\" width=\"" +
           num(x1 - x0) + "\" height=\"" + num(h) + "\"/>\n";
      s += "<text class=\"small\" x=\"" + num((x0 + x1) / 2) + "\" y=\"" + num(p2.base - h - 4) +
           "\" text-anchor=\"middle\">" + std::to_string(c.numbers.size()) + "</text>\n";
    }
    // Each class's left bound gets a short tick, whether or not the class holds data.
    s += "<path class=\"tick\" d=\"M" + num(x0) + "," + num(p2.base) + "v-3\"/>\n";
  }
  // The second panel's threshold line is never labelled, because the first panel already carries
  // the label.
  s += threshold(p2, kept, false);
  s += "<text class=\"small\" x=\"" + num(p2.x0) + "\" y=\"" + num(H - 12) +
       "\">Classes 0.1 rad wide up to 1 rad, 0.2 rad beyond; bounds in whole degrees as printed.</text>\n";
  s += "</svg>\n";
}

// Writes into an empty string, for a picture on its own.
std::string histogramSvg(const RunResult& r, const PlotOptions& o) {
  std::string s;
  writeHistogramSvg(s, r, o);
  return s;
}

}  // namespace graphics
