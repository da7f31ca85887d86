// The graphical report as one page, its pictures as files, a batch's index.
#include "graphics/html_page.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "graphics/cone_angles.hpp"
#include "graphics/picture_writers.hpp"
#include "graphics/pictures.hpp"
#include "graphics/site_map.hpp"
#include "graphics/result_view.hpp"
#include "graphics/svg_text.hpp"

namespace graphics {

// shmax and friction are copied in, but bootstrap and calibrated point at the values inside
// extras. The options are therefore good only while extras lives.
PlotOptions plotOptions(const PageExtras& extras) {
  PlotOptions o;
  o.shmax = extras.shmax;
  if (extras.bootstrap) o.bootstrap = &*extras.bootstrap;
  if (extras.calibrated) o.calibrated = &*extras.calibrated;
  o.friction = extras.friction;
  return o;
}

namespace {

const char* const kDash = "\xe2\x80\x94";
const char* const kPlusMinus = "\xc2\xb1";
const char* const kDegree = "\xc2\xb0";

// Page layout and print style; the pictures' own block is pictureCss().
const char* const kPageCss = R"(body{font-family:"DejaVu Sans",Arial,Helvetica,sans-serif;color:#111;max-width:1320px;margin:20px auto;padding:0 18px;font-size:14px;line-height:1.35}
h1{font-size:21px;margin:0 0 4px}
h2{font-size:17px;margin:22px 0 8px;border-bottom:1px solid #bbb;padding-bottom:2px}
p.files{color:#444;margin:0 0 10px}
p.files span{margin-right:18px}
table{border-collapse:collapse}
th,td{padding:3px 9px;text-align:right;border-bottom:1px solid #e2e2e2;white-space:nowrap}
th{background:#f1f3f6;font-weight:600;border-bottom:1px solid #999}
td.t,th.t{text-align:left}
table.answer td.s{font-weight:bold;text-align:left}
.answer-box{display:flex;flex-wrap:wrap;gap:28px;align-items:flex-start}
table.summary th{text-align:left;background:none;border-bottom:1px solid #e2e2e2;font-weight:normal;color:#333}
table.summary td{text-align:left;font-weight:600}
div.warnings{background:#fff4ce;border-left:5px solid #d89b12;padding:6px 12px;margin:12px 0}
div.error{background:#fde2e2;border-left:5px solid #b2182b;padding:6px 12px;margin:12px 0;white-space:pre-line}
div.warnings ul{margin:4px 0;padding-left:20px}
.figs{display:grid;grid-template-columns:repeat(2,minmax(0,1fr));gap:14px 22px}
figure{margin:0}
figure svg.pic{width:100%;height:auto;max-width:640px;display:block}
figcaption{font-size:13px;color:#333;margin-top:2px;max-width:640px}
table.data{font-size:13px}
table.data th{cursor:pointer}
table.data th[data-dir=asc]::after,table.sites th[data-dir=asc]::after{content:" \25B2"}
table.data th[data-dir=desc]::after,table.sites th[data-dir=desc]::after{content:" \25BC"}
table.data tr.out td{font-style:italic}
table.data tr.hl td{background:#ffe8a3}
span.sw{display:inline-block;width:10px;height:10px;margin-right:5px;border:1px solid #555;vertical-align:-1px}
body.index{max-width:1600px}
table.sites svg.pic{width:140px;height:auto}
table.sites td{vertical-align:middle}
table.sites td.w{text-align:left;white-space:normal;max-width:280px}
table.sites td.why{white-space:pre-line}
table.sites td.u{background:#fff4ce}
table.sites details ul{margin:2px 0;padding-left:16px}
table.sites summary{cursor:pointer}
table.sites th{cursor:pointer}
svg.site-map{width:100%;max-width:660px;height:auto;display:block}
p.note{color:#444;font-size:13px}
div.scroll{overflow-x:auto;max-width:100%}
h1,p.files span,div.warnings li,div.error{overflow-wrap:anywhere}
@media (max-width:600px){
body{padding:0 10px;margin:10px auto}
.figs{grid-template-columns:minmax(0,1fr)}
.answer-box{display:block}
.answer-box>*{margin-bottom:14px}
p.files span{display:block}
table.sites svg.pic{width:120px}
}
@media print{
@page{size:A4;margin:12mm}
body{max-width:none;margin:0;padding:0;font-size:9pt}
h2{break-after:avoid}
.figs{display:block}
figure{break-inside:avoid;margin:0 0 6mm}
figure svg.pic,svg.site-map{width:100%;max-width:170mm;break-inside:avoid}
figcaption{max-width:170mm}
div.scroll{overflow:visible}
table.data,table.sites{font-size:6pt}
table.data th,table.sites th{white-space:normal}
table.sites svg.pic{width:22mm}
th,td{padding:1px 2px}
thead{display:table-header-group}
tr{break-inside:avoid}
table.data th[data-dir]::after,table.sites th[data-dir]::after{content:""}
}
)";

// Hover highlighting of one datum across the page, and sorting of a table by
// a click on a heading: by a cell's data-v when it has one, else its text;
// as numbers where every cell holds one; empty cells last either way.
const char* const kScript = R"(//<![CDATA[
(function(){
var cur=null;
function mark(n,on){var e=document.querySelectorAll('[data-datum="'+n+'"]');for(var i=0;i<e.length;i++){e[i].classList.toggle('hl',on);}}
document.addEventListener('mouseover',function(ev){var t=ev.target.closest?ev.target.closest('[data-datum]'):null;var n=t?t.getAttribute('data-datum'):null;if(n===cur)return;if(cur!==null)mark(cur,false);cur=n;if(n!==null)mark(n,true);});
var tables=document.querySelectorAll('table.data,table.sites');
for(var t=0;t<tables.length;t++){(function(table){
var ths=table.tHead.rows[0].cells;
for(var h=0;h<ths.length;h++){(function(th){th.addEventListener('click',function(){
var body=table.tBodies[0],rows=Array.prototype.slice.call(body.rows),k=th.cellIndex;
var dir=th.getAttribute('data-dir')==='asc'?-1:1;
for(var j=0;j<ths.length;j++)ths[j].removeAttribute('data-dir');
th.setAttribute('data-dir',dir===1?'asc':'desc');
function key(r){var c=r.cells[k];return c?(c.hasAttribute('data-v')?c.getAttribute('data-v'):c.textContent):'';}
var numeric=rows.every(function(r){var v=key(r);return v===''||!isNaN(parseFloat(v));});
rows.sort(function(a,b){var x=key(a),y=key(b);if(x===''||y==='')return (x==='')-(y==='');if(numeric){x=parseFloat(x);y=parseFloat(y);}return x<y?-dir:x>y?dir:0;});
rows.forEach(function(r){body.appendChild(r);});
});})(ths[h]);}
})(tables[t]);}
})();
//]]>)";

// The text goes in as given, so callers pass text they have already escaped.
std::string cell(const std::string& text, const char* cls = nullptr) {
  return std::string("<td") + (cls ? std::string(" class=\"") + cls + "\"" : "") + ">" + text +
         "</td>";
}

// A spread of an axis in degrees, an error of trend or plunge or a cone's
// half-angle: past 90 degrees it no longer tells where the axis lies, and the
// page says so rather than print it. An infinite error is the one the data
// leave unbounded.
std::string axisSpreadText(double deg, const char* prefix) {
  // Infinity is tested first, because !(deg <= 90) would otherwise call it undetermined. That same
  // test also sends NaN to "undetermined". Exactly 90 is still printed.
  if (std::isinf(deg)) return "unbounded";
  if (!(deg <= 90)) return "undetermined";
  return prefix + num(deg, 1) + kDegree;
}

// An error of R, which lies between 0 and 1: one above 1 says nothing of it.
std::string ratioErrorText(double e) {
  // Same order as the axis spreads: infinite first, then anything not at most 1, NaN included.
  if (std::isinf(e)) return "unbounded";
  if (!(e <= 1)) return "undetermined";
  return kPlusMinus + num(e, 3);
}

std::string senseWord(char c) {
  switch (c) {
    case 'N': return "N (normal)";
    case 'I': return "I (reverse)";
    case 'D': return "D (dextral)";
    case 'S': return "S (sinistral)";
    // Any other letter is escaped, because it comes from the data.
    default: return escapeXml(std::string(1, c));
  }
}

// A number as given (a weight, a bedding), in the fewest digits that give it back.
std::string shortestText(double w) {
  char buf[32];
  // to_chars without a precision gives the shortest text that reads back to the same double: 2.0
  // becomes "2" and 0.1 becomes "0.1".
  const auto end = std::to_chars(buf, buf + sizeof buf, w).ptr;
  return std::string(buf, end);
}

// Adds each datum's kept flag as 0 or 1. A run without findings counts 0.
int keptCount(const RunResult& r) {
  int n = 0;
  if (r.findings)
    for (const DatumFinding& d : r.findings->data) n += d.kept;
  return n;
}

std::optional<double> meanDeviation(const RunResult& r) {
  if (!r.findings) return std::nullopt;
  return r.findings->meanDeviationDeg;
}

std::string optionalText(const std::optional<std::string>& s) {
  return s ? escapeXml(*s) : std::string(kDash);
}

// SHmax in whole degrees, [0, 180): 179.6 is 0, the same horizontal line.
std::string shmaxText(const std::optional<double>& a) {
  if (!a) return kDash;
  return std::to_string(std::lround(*a) % 180) + kDegree;
}

// The title is placed as given, so the callers escape it. The page's style comes before the
// pictures' style.
std::string pageHead(const std::string& title) {
  return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
         "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width\"/>\n"
         "<title>" + title + "</title>\n<style>\n" + kPageCss + pictureCss() + "</style>\n</head>\n";
}

// Where the answer comes from, said once: the search that gave it and how
// far the report's four-stage tensor is from it.
std::string answerSource(const RunResult& r, const Findings& f) {
  // The skipped four-stage search is checked first, before the findings' source is read.
  if (r.fourStageSkipped) {
    return "<p class=\"note source\">The answer was found by the verification search over all orientations and "
           "R alone: the four-stage search and the text report hold at most 300 data. Every picture, deviation "
           "and table on this page describes it.</p>\n";
  }
  // Any source other than "verification search" is described as the four-stage tensor.
  if (f.source != "verification search") {
    return "<p class=\"note source\">The answer is the final tensor of the report's four-stage search; a "
           "verification search over all orientations and R found none that fits better. Every picture, "
           "deviation and table on this page describes it.</p>\n";
  }
  // The distance quoted is the largest angle over the three axes.
  double worst = 0;
  for (double a : f.fourStageAxisDeg) worst = std::max(worst, a);
  return "<p class=\"note source\">The answer was found by the verification search over all orientations and "
         "R: its misfit (" + num(f.misfit, 4) + " rad\xc2\xb2) is below that of the report's four-stage search (" +
         num(f.fourStageMisfit, 4) + " rad\xc2\xb2), whose tensor lies up to " + num(worst, 1) + kDegree +
         " from it on an axis, R " + (f.fourStageRatioChange >= 0 ? "+" : "\xe2\x88\x92") +
         num(std::fabs(f.fourStageRatioChange), 2) + " apart. Every picture, deviation and table on this page "
         "describes the answer; the text report keeps the four-stage tensor.</p>\n";
}

std::string answer(const RunResult& r, const PageExtras& x) {
  std::string s = "<h2>Answer</h2>\n";
  const auto t = answerTensor(r);
  // Without a tensor or findings, the section is just the heading and one sentence.
  if (!t || !r.findings) return s + "<p>The run did not reach a final tensor.</p>\n";
  const Findings& f = *r.findings;
  s += answerSource(r, f);
  const std::optional<AnswerErrors>& e = f.errors;
  const std::optional<Confidence>& c = f.confidence;
  s += std::string("<p class=\"note\">Principal axes (trend and plunge in degrees), principal values of the "
                   "reduced tensor and ") +
       (c ? std::string("the confidence of the answer (") + escapeXml(c->method) +
                "): the cones about each axis and the intervals of R that hold the true tensor with "
                "probability 68 % and 95 %, the values to quote."
          : std::string("no confidence.")) +
       "</p>\n<div class=\"answer-box\">\n<div class=\"scroll\"><table class=\"answer\">\n<thead><tr><th class=\"t\"></th>"
       "<th>Trend</th><th>Plunge</th><th>Value</th>";
  // The cone columns exist only with a confidence, and every row below adds its cells under the
  // same test.
  if (c) s += "<th>68 % cone</th><th>95 % cone</th>";
  s += "</tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < 3; ++k) {
    const Line& l = t->lines[k];
    // Relies on lineText putting the trend in its first three characters and the plunge from the
    // fifth on. stoi drops the plunge's leading zeros.
    const std::string line = lineText(l.trend, l.plunge);
    s += "<tr>" + cell(kSigma[k], "s") + cell(line.substr(0, 3) + kDegree) +
         cell(std::to_string(std::stoi(line.substr(4))) + kDegree) + cell(num(t->values[k], 3));
    if (c) {
      // An undetermined cone is +infinity: it says nothing of the axis.
      for (const double deg : {c->cone68Deg[k], c->cone95Deg[k]})
        s += cell(std::isfinite(deg) ? axisSpreadText(deg, "") : std::string("undetermined"));
    }
    s += "</tr>\n";
  }
  // R has one value, so it spans the trend, plunge and value columns.
  s += "<tr>" + cell("R", "s") + "<td colspan=\"3\">" + num(t->R, 3) + "</td>";
  if (c) {
    s += cell(num(c->R68[0], 2) + " to " + num(c->R68[1], 2)) + cell(num(c->R95[0], 2) + " to " + num(c->R95[1], 2));
  }
  s += "</tr>\n</tbody>\n</table></div>\n";

  // The text report's least-squares errors, when they belong to these axes,
  // and the cones drawn from them and from a bootstrap, for comparison.
  if (e || x.calibrated || x.bootstrap) {
    // This table is written only when at least one of the three error sources exists. Each source
    // adds its own columns, in the same order in the head and in every row.
    s += "<p class=\"note\">" +
         std::string(e ? "The text report's least-squares errors of these axes (ERR SUR DIREC, ERR SUR PEND, "
                         "ERREUR SUR R, divided by \xe2\x88\x9a(N \xe2\x88\x92 4)); "
                       : "") +
         "for comparison with the confidence, not to quote.</p>\n<div class=\"scroll\"><table class=\"errors\">\n"
         "<thead><tr><th class=\"t\"></th>";
    if (e) s += "<th>Error of trend</th><th>Error of plunge</th>";
    if (x.calibrated) s += "<th>Calibrated cone (" + escapeXml(x.calibrated->level) + ")</th>";
    if (x.bootstrap) s += "<th>Bootstrap cone (" + escapeXml(x.bootstrap->level) + ")</th>";
    s += "</tr></thead>\n<tbody>\n";
    for (std::size_t k = 0; k < 3; ++k) {
      s += "<tr>" + cell(kSigma[k], "s");
      // The least-squares errors are printed with a ± prefix. An infinite error reads "unbounded".
      if (e) s += cell(axisSpreadText(e->azimuthDeg[k], kPlusMinus)) + cell(axisSpreadText(e->plungeDeg[k], kPlusMinus));
      if (x.calibrated) s += cell(axisSpreadText(x.calibrated->axisDeg[k], ""));
      if (x.bootstrap) s += cell(axisSpreadText(x.bootstrap->coneDeg[k], ""));
      s += "</tr>\n";
    }
    s += "<tr>" + cell("R", "s");
    // R's least-squares error spans the two error columns of the axes.
    if (e) s += "<td colspan=\"2\">" + ratioErrorText(e->R) + "</td>";
    if (x.calibrated) s += cell(ratioErrorText(x.calibrated->R));
    // The bootstrap gives R as an interval, not as an error.
    if (x.bootstrap) s += cell(num(x.bootstrap->Rlow, 2) + " to " + num(x.bootstrap->Rhigh, 2));
    s += "</tr>\n</tbody>\n</table></div>\n";
  }

  const auto mean = meanDeviation(r);
  s += "<table class=\"summary\"><tbody>\n";
  s += "<tr><th>Regime</th><td>" + optionalText(x.regime) + "</td></tr>\n";
  // A known SHmax is printed. An unknown one shows "undetermined:" and the note when there is a
  // note, and a dash when there is none.
  s += "<tr><th>SHmax azimuth</th><td>" +
       (x.shmax || x.shmaxNote.empty() ? shmaxText(x.shmax)
                                       : "undetermined: " + escapeXml(x.shmaxNote)) +
       "</td></tr>\n";
  s += "<tr><th>Mean deviation</th><td>" + (mean ? num(*mean, 1) + kDegree : std::string(kDash)) +
       "</td></tr>\n";
  s += "<tr><th>Data read</th><td>" + std::to_string(r.dataRead) + "</td></tr>\n";
  s += "<tr><th>Data selected</th><td>" + std::to_string(r.data.size()) + "</td></tr>\n";
  // The kept count comes with the percentage of best data the run was asked to keep.
  s += "<tr><th>Kept in the misfit</th><td>" + std::to_string(keptCount(r)) + " (best " +
       std::to_string(r.inputs.POURC) + " %)</td></tr>\n";
  s += "<tr><th>Misfit of the kept best</th><td>" + num(f.misfit, 4) + " rad\xc2\xb2</td></tr>\n";
  s += "</tbody></table>\n</div>\n";
  return s;
}

std::string warnings(const RunResult& r) {
  std::string s;
  // A run that did not complete gets the error box even when it has no warnings, with a default
  // message if it left none.
  if (!r.completed()) {
    s += "<div class=\"error\"><strong>The run did not complete.</strong>\n" +
         escapeXml(r.error.empty() ? "No final tensor." : r.error) + "</div>\n";
  }
  if (r.warnings.empty()) return s;
  s += "<div class=\"warnings\"><strong>Warnings</strong>\n<ul>\n";
  // A long list shows its first remarks and folds the rest away.
  constexpr std::size_t kShown = 12;
  // Folding starts only beyond 14 warnings. For example, 15 warnings show 12 and fold "3 more"; 14
  // warnings show all 14.
  const std::size_t shown = r.warnings.size() > kShown + 2 ? kShown : r.warnings.size();
  for (std::size_t i = 0; i < r.warnings.size(); ++i) {
    const RunWarning& w = r.warnings[i];
    // At the first hidden warning, the open list closes and a details block opens. When nothing is
    // folded, shown equals the size and this never runs.
    if (i == shown) {
      s += "</ul>\n<details><summary>" + std::to_string(r.warnings.size() - shown) + " more</summary>\n<ul>\n";
    }
    // The place is "file:line" when the line is positive and just the file otherwise. With
    // neither, the message stands alone.
    std::string where = w.file;
    if (w.line > 0) where += ":" + std::to_string(w.line);
    s += "<li>" + escapeXml(where.empty() ? w.message : where + ": " + w.message) + "</li>\n";
  }
  // The details block is closed only when it was opened.
  return s + (shown < r.warnings.size() ? "</ul>\n</details>\n</div>\n" : "</ul>\n</div>\n");
}

// What the nets' dots are, and how many of the resamples they show.
std::string bootstrapCaption(const PlotOptions& o) {
  // The caption gains nothing without a bootstrap. Past kDrawnResamples samples, it says only a
  // spaced subset is drawn.
  if (!o.bootstrap) return "";
  const std::size_t n = o.bootstrap->samples.size();
  return "; dots: principal axes of " + resamplesText(n) +
         (n > kDrawnResamples ? " of the bootstrap, evenly spaced in their order" : " of the bootstrap");
}

// Whether the data are too many for the planes' net to be read first.
bool denseData(const RunResult& r) { return r.data.size() > kDenseNet; }

// A picture with its caption, appended to the page: the picture's text is
// copied once, into the page.
void figure(std::string& page, const std::string& svg, const std::string& caption) {
  // The picture is passed in already built and is appended once, into the page.
  page += "<figure>\n";
  page += svg;
  page += "<figcaption>";
  page += caption;
  page += "</figcaption>\n</figure>\n";
}

// The same with a picture of picture_writers.hpp written straight into the page.
void figure(std::string& page,
            void (*write)(std::string&, const RunResult&, const PlotOptions&, const std::vector<DatumView>&),
            const RunResult& r, const PlotOptions& o, const std::vector<DatumView>& data, const std::string& caption) {
  // The writer appends straight into the page, so the picture is never held as a separate string.
  page += "<figure>\n";
  write(page, r, o, data);
  page += "<figcaption>";
  page += caption;
  page += "</figcaption>\n</figure>\n";
}

void dataTable(std::string& page, const RunResult& r, const std::vector<DatumView>& fit) {
  // The nearest-axes and nodal-plane columns appear when at least one datum has such a value. Data
  // without one get a dash.
  bool nearest = false, focal = false;
  for (const DatumResult& d : r.data) {
    nearest = nearest || d.nearest.has_value();
    focal = focal || d.nodalPlane != 0;
  }
  const bool weightsGiven = weighted(r);
  std::string& s = page;
  s +=
      "<h2>Data</h2>\n<p class=\"note\">Click a heading to sort; hover a row or a mark to "
      "find the datum in every picture.</p>\n<div class=\"scroll\"><table class=\"data\">\n<thead><tr><th>No.</th>"
      "<th class=\"t\">Label</th><th>Line</th><th>Strike</th><th>Dip</th><th class=\"t\">Dip "
      "quadrant</th><th class=\"t\">Striation</th><th class=\"t\">Sense</th>" +
      std::string(weightsGiven ? "<th>Weight</th>" : "") + (focal ? "<th>Nodal plane</th>" : "") +
      "<th>Deviation</th><th>Rank</th><th class=\"t\">Kept</th><th>P axis</th><th>T axis</th><th>Slip tendency</th>"
      "<th>Dilation tendency</th><th>Instability" +
      (r.findings ? " (\xce\xbc = " + num(r.findings->friction, 2) + ")" : std::string()) + "</th>";
  if (nearest) {
    for (int k = 0; k < 3; ++k) s += std::string("<th>Nearest ") + kSigma[k] + "</th>";
  }
  // A table's text ids and the columns the program does not read, as the
  // table wrote them.
  bool ids = false;
  // Collects the names of the extra fields over all data, in first-seen order and without repeats.
  // Each name becomes one column.
  std::vector<std::string> extra;
  for (const DatumResult& d : r.data) {
    ids = ids || !d.id.empty();
    for (const auto& [name, text] : d.fields)
      if (std::find(extra.begin(), extra.end(), name) == extra.end()) extra.push_back(name);
  }
  if (ids) s += "<th class=\"t\">Id</th>";
  for (const std::string& name : extra) s += "<th class=\"t field\">" + escapeXml(name) + "</th>";
  s += "</tr></thead>\n<tbody>\n";
  {
    // The rows written into the table's text, cell by cell.
    TextOut o(s);
    // Text of the data: escaped.
    const auto tdText = [&o](std::string_view text) {
      // Data text is escaped cell by cell as it is written.
      o << "<td class=\"t\">";
      writeEscaped(o, text);
      o << "</td>";
    };
    // The text goes in unescaped and the class through o.text. Callers pass fixed text, or text
    // that senseWord or escapeXml has already escaped.
    const auto td = [&o](std::string_view text, const char* cls = nullptr) {
      if (cls) {
        o << "<td class=\"";
        o.text(cls);
        o << "\">";
      } else {
        o << "<td>";
      }
      o << text << "</td>";
    };
    const auto tdInt = [&o](long long v) {
      o << "<td>";
      o.integer(v) << "</td>";
    };
    const auto tdNum = [&o](double v, int decimals) {
      o << "<td>";
      o.num(v, decimals) << "</td>";
    };
    const auto tdLine = [&o](double azimuth, double plunge) {
      o << "<td>";
      appendLineText(o, azimuth, plunge);
      o << "</td>";
    };
    // Rows run to the shorter of the data and the view. fit[i] describes r.data[i], matched by
    // index.
    for (std::size_t i = 0; i < r.data.size() && i < fit.size(); ++i) {
      const DatumResult& d = r.data[i];
      const double dev = fit[i].deviationDeg;
      const bool kept = fit[i].kept;
      o << "<tr data-datum=\"";
      o.integer(d.number);
      // A left-out row gets the class "out", which the page's style sets in italics.
      if (kept) {
        o << "\">";
      } else {
        o << "\" class=\"out\">";
      }
      tdInt(d.number);
      std::string_view label = d.label;
      // Trims blanks at both ends. An all-blank label becomes empty: the first remove takes the
      // whole size, and npos + 1 wraps to 0 for the second.
      label.remove_prefix(std::min(label.size(), label.find_first_not_of(' ')));
      label.remove_suffix(label.size() - (label.find_last_not_of(' ') + 1));
      tdText(label);
      tdInt(d.line);
      tdInt(d.strike);
      tdInt(d.dip);
      tdText(std::string_view(&d.dipQuadrant, 1));
      // data-v holds the bare angle, so the column sorts as numbers even though the cell reads
      // "azimuth …" or "pitch …". A nonzero azimuth means the azimuth form; otherwise the pitch
      // form is shown.
      o << "<td class=\"t\" data-v=\"";
      if (d.striationAzimuth != 0) {
        o.integer(d.striationAzimuth) << "\">azimuth ";
        o.integer(d.striationAzimuth) << "\xc2\xb0";
      } else {
        o.integer(d.pitch) << "\">pitch ";
        o.integer(d.pitch) << "\xc2\xb0 ";
        writeEscaped(o, std::string_view(&d.pitchQuadrant, 1));
      }
      o << "</td>";
      // The usual senses without building their words.
      switch (d.senseKnown ? d.sense : '?') {
        case 'N': o << "<td class=\"t\">N (normal)</td>"; break;
        case 'I': o << "<td class=\"t\">I (reverse)</td>"; break;
        case 'D': o << "<td class=\"t\">D (dextral)</td>"; break;
        case 'S': o << "<td class=\"t\">S (sinistral)</td>"; break;
        // Other letters go through senseWord. A datum of unknown sense reads "? (unknown)".
        default: td(d.senseKnown ? senseWord(d.sense) : std::string("? (unknown)"), "t");
      }
      if (weightsGiven) td(shortestText(d.weight));
      if (focal) td(d.nodalPlane == 1 ? "1 (as given)" : d.nodalPlane == 2 ? "2 (the other)" : kDash);
      // The deviation sorts by its 3-decimal data-v, is shown to 1 decimal, and has a swatch in
      // its picture colour.
      o << "<td data-v=\"";
      o.num(dev, 3) << "\"><span class=\"sw\" style=\"background:" << deviationColourOf(fit[i]) << "\"></span>";
      o.num(dev, 1) << "\xc2\xb0</td>";
      tdInt(fit[i].rank);
      if (kept) {
        o << "<td class=\"t\">yes</td>";
      } else {
        o << "<td class=\"t\">no</td>";
      }
      // Without findings, five dashes fill the P axis, T axis, slip, dilation and instability
      // columns, so the row keeps the header's width.
      if (r.findings) {
        // A line of unknown sense has no P and T axes.
        if (d.senseKnown) {
          tdLine(fit[i].p.trend, fit[i].p.plunge);
          tdLine(fit[i].t.trend, fit[i].t.plunge);
        } else {
          td(kDash);
          td(kDash);
        }
        tdNum(fit[i].slipTendency, 2);
        tdNum(fit[i].dilationTendency, 2);
        // Instability is read only where the findings have an entry for this datum, and a dash
        // fills the cell otherwise.
        if (i < r.findings->data.size()) {
          tdNum(r.findings->data[i].instability, 2);
        } else {
          td(kDash);
        }
      } else {
        for (int k = 0; k < 5; ++k) td(kDash);
      }
      if (nearest) {
        for (int k = 0; k < 3; ++k) {
          if (d.nearest) {
            tdLine(d.nearest->azimuth[k], d.nearest->plunge[k]);
          } else {
            td(kDash);
          }
        }
      }
      if (ids) tdText(d.id);
      for (const std::string& name : extra) {
        // Each extra column is looked up by name. A datum without that field gets an empty cell,
        // so the later columns stay aligned.
        const auto it = std::find_if(d.fields.begin(), d.fields.end(), [&](const auto& f) { return f.first == name; });
        tdText(it == d.fields.end() ? std::string_view() : std::string_view(it->second));
      }
      o << "</tr>\n";
    }
  }
  s += "</tbody>\n</table></div>\n";
}

// The tilt test of back-tilted data (--bedding): the misfit of the data as
// measured and as back-tilted, and which fits better.
std::string tiltTest(const RunResult& r) {
  if (!r.tilt) return "";
  const TiltTest& t = *r.tilt;
  const auto misfit = [](const std::optional<double>& m) {
    return m ? num(*m, 4) + " rad\xc2\xb2" : std::string(kDash);
  };
  std::string better = kDash;
  // Only the three known verdicts get words. Any other value, or none, leaves a dash.
  if (t.better == "after") {
    better = "after back-tilting: the faults slipped before the tilting";
  } else if (t.better == "before") {
    better = "before back-tilting: the faults slipped after the tilting";
  } else if (t.better == "neither") {
    better = "neither: the misfits differ by no more than the rounding of the back-tilted records";
  }
  return "<h2>Tilt test</h2>\n<p class=\"note\">The data were back-tilted by the bedding before the analysis: "
         "the answer and every picture describe the back-tilted data. The tilt test compares the least misfit "
         "of the data as measured with that of the data back-tilted (the same number of best data).</p>\n"
         "<table class=\"summary tilt\"><tbody>\n<tr><th>Bedding (dip direction/dip)</th><td>" +
         (t.perDatum ? std::string("each datum's own (the table's bedding columns)")
                     : shortestText(t.dipDirection) + "/" + shortestText(t.dip) + (t.overturned ? " overturned" : "")) +
         "</td></tr>\n<tr><th>Misfit before back-tilting</th><td>" + misfit(t.misfitBefore) +
         "</td></tr>\n<tr><th>Misfit after back-tilting</th><td>" + misfit(t.misfitAfter) +
         "</td></tr>\n<tr><th>Fits better</th><td>" + better + "</td></tr>\n</tbody></table>\n";
}

// The stress phases of a separated site (--phases): the evidence for their
// number, then one answer row per phase with its members, and the data of
// the outlier class.
std::string stressPhases(const RunResult& r) {
  if (!r.phases) return "";
  const PhaseSeparation& p = *r.phases;
  std::string s = "<h2>Stress phases</h2>\n<p class=\"note\">The selected data separated into " +
                  std::to_string(p.chosenK) + (p.chosenK == 1 ? " phase" : " phases") +
                  " and an outlier class by a mixture of tensors";
  // The BIC margin is printed only when it is finite.
  if (std::isfinite(p.margin)) s += " (BIC margin " + num(p.margin, 1) + " over the next best number)";
  s += "; each phase's tensor refined on its members, with its 95 % cones (linearised). The answer above "
       "is that of all the data; the pictures colour each datum by its phase (grey: outliers) and show each "
       "phase's axes as small stars in its colour.</p>\n<div class=\"scroll\"><table class=\"phases\">\n"
       "<thead><tr><th>Phase</th><th>Members</th>";
  for (int k = 0; k < 3; ++k) s += std::string("<th>") + kSigma[k] + "</th>";
  s += "<th>R</th><th>Regime</th><th>SHmax</th>";
  for (int k = 0; k < 3; ++k) s += std::string("<th>") + kSigma[k] + " cone</th>";
  s += "<th>Data</th></tr></thead>\n<tbody>\n";
  // The data numbers of each class (0: the outliers).
  std::vector<std::string> numbers(p.phases.size() + 1);
  // phaseOf[i] is datum i's class and indexes numbers directly (0 for the outliers), so each list
  // is in data order.
  for (std::size_t i = 0; i < p.phaseOf.size() && i < r.data.size(); ++i) {
    std::string& list = numbers[static_cast<std::size_t>(p.phaseOf[i])];
    list += (list.empty() ? "" : ", ") + std::to_string(r.data[i].number);
  }
  for (const StressPhase& ph : p.phases) {
    s += "<tr>" + cell(std::to_string(ph.id)) + cell(std::to_string(ph.members));
    for (const PrincipalAxis& a : ph.tensor.sigma) s += cell(lineText(a.azimuth, a.plunge));
    s += cell(num(ph.tensor.ratio, 2)) + cell(escapeXml(ph.regimeAscii)) + cell(shmaxText(ph.shmaxAzimuth));
    for (int k = 0; k < 3; ++k) {
      // A phase without a confidence is given infinity and shows a dash. A finite cone past 90
      // degrees reads "undetermined".
      const double deg = ph.confidence ? ph.confidence->cone95Deg[k] : HUGE_VAL;
      s += cell(std::isfinite(deg) ? axisSpreadText(deg, "") : std::string(kDash));
    }
    // A phase's data list is looked up by its id, the same index phaseOf uses.
    s += cell(numbers[static_cast<std::size_t>(ph.id)]) + "</tr>\n";
  }
  // The colspan of 10 covers Members, the three axes, R, Regime, SHmax and the three cones, which
  // leaves the last cell under Data.
  s += "<tr>" + cell("outliers") + "<td colspan=\"10\"></td>" + cell(numbers[0].empty() ? kDash : numbers[0]) +
       "</tr>\n</tbody>\n</table></div>\n";
  return s;
}

}  // namespace

std::string htmlPage(const RunResult& r, const PageExtras& x) {
  const std::string title = r.inputs.title.empty() ? "Untitled data set" : r.inputs.title;
  std::string s = pageHead(escapeXml(title));
  // Room for the whole page at once (about 2.6 kB a datum and 60 kB
  // besides): the text is not copied as it grows.
  s.reserve(65536 + 2600 * r.data.size());
  s += "<body>\n<header>\n<h1>" + escapeXml(title) + "</h1>\n<p class=\"files\">";
  // An empty file name adds nothing, so a run without a report has no Report entry.
  auto file = [&](const char* what, const std::string& name) {
    if (!name.empty()) s += "<span>" + std::string(what) + ": <code>" + escapeXml(name) + "</code></span>";
  };
  file("Parameters", r.inputs.parametersFile);
  file("Data", r.inputs.dataFile);
  file("Report", r.inputs.reportFile);
  if (!x.date.empty()) s += "<span>Date: " + escapeXml(x.date) + "</span>";
  if (!x.program.empty()) s += "<span>" + escapeXml(x.program) + "</span>";
  s += "</p>\n</header>\n";
  s += warnings(r);
  s += answer(r, x);
  s += tiltTest(r);
  s += stressPhases(r);

  // The options point into x, which outlives the page's building.
  const PlotOptions o = plotOptions(x);
  // The data as the pictures and the table draw them, built once.
  std::vector<DatumView> data = dataView(r);
  // Colours are set before any picture or the table reads them, and everything below uses this one
  // view.
  setColours(data);
  s += "<h2>Pictures</h2>\n<div class=\"figs\">\n";
  // Many planes crowd their net: the poles read better, and come first.
  const auto planes = [&] {
    // With the poles-only choice, the planes' net is left out. With the planes-only choice, the
    // poles' net below is left out.
    if (x.nets == NetChoice::Poles) return;
    figure(s, writeStereonetSvg, r, o, data,
           "Fault planes as great circles and the slip of the hanging wall as arrows at the "
           "striations; stars: principal stresses" +
               std::string(o.shmax ? "; thick arrows: SHmax" : "") + bootstrapCaption(o) + ".");
  };
  const auto poles = [&] {
    if (x.nets == NetChoice::Planes) return;
    figure(s, writeTangentLineationSvg, r, o, data,
           "Poles of the fault planes with the slip of the hanging wall carried to the pole "
           "(tangent lineations)" + bootstrapCaption(o) + ".");
  };
  // With many data, the poles' net comes first. Otherwise the planes' net does.
  if (denseData(r)) {
    poles();
    planes();
  } else {
    planes();
    poles();
  }
  // The right dihedra picture is built as its own string and copied into the figure.
  figure(s, rightDihedraSvg(r, o),
         "Right dihedra: for each direction, the share of the data in whose compressional dihedra it "
         "lies, with each datum's P and T axes; \xcf\x83\xe2\x82\x81 of the answer should lie in the "
         "darkest region, \xcf\x83\xe2\x82\x83 in the white.");
  figure(s, writeMohrSvg, r, o, data,
         "Mohr diagram of the answer, each datum numbered where there is room (every number on hover); " +
             std::string(r.phases ? "colour: phase; filled: in a phase, hollow: outlier of the phases"
                                  : "filled: kept in the misfit, hollow: left out") +
             "; tinted: above the friction line \xce\xbc = " + num(o.friction, 2) + ".");
  figure(s, writeHistogramSvg, r, o, data,
         "Deviations between the striations and the shear stress of the answer; "
         "dashed: the largest deviation kept.");
  figure(s, writeRoseSvg, r, o, data, "Strikes of the fault planes.");
  s += "</div>\n";
  // The table uses the same view as the pictures, so its deviations, ranks and colours match
  // theirs.
  dataTable(s, r, data);
  s += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return s;
}

std::string standaloneSvg(const std::string& picture) {
  // Adds an XML declaration before the picture and the pictures' style right after the first '>'.
  // Text that does not start with "<svg", or has no '>', is returned unchanged.
  const auto close = picture.find('>');
  if (picture.compare(0, 4, "<svg") != 0 || close == std::string::npos) return picture;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + picture.substr(0, close + 1) +
         "\n<style>\n" + pictureCss() + "</style>\n" + picture.substr(close + 1);
}

const std::vector<std::string>& svgFileNames() {
  // The order matters: svgFiles pairs these names with its pictures by index.
  static const std::vector<std::string> names = {"stereonet.svg", "tangent-lineation.svg", "mohr.svg",
                                                 "histogram.svg", "rose.svg", "right-dihedra.svg"};
  return names;
}

std::vector<SvgFile> svgFiles(const RunResult& r, const PageExtras& x) {
  const PlotOptions o = plotOptions(x);
  const std::vector<std::string>& name = svgFileNames();
  // Each picture is built anew from the run and the options, independently of the page's view.
  return {{name[0], standaloneSvg(stereonetSvg(r, o))},
          {name[1], standaloneSvg(tangentLineationSvg(r, o))},
          {name[2], standaloneSvg(mohrSvg(r, o))},
          {name[3], standaloneSvg(histogramSvg(r, o))},
          {name[4], standaloneSvg(roseSvg(r, o))},
          {name[5], standaloneSvg(rightDihedraSvg(r, o))}};
}

namespace {

// A 95 % cone of the site's confidence: "undetermined" when the data leave
// the axis anywhere within 90 degrees (the cone is then +infinity); the cell
// sorts such a cone after every drawn one.
std::string coneCell(double deg) {
  // An undetermined cone, which here is any cone outside (0, 90), gets data-v 999. That sorts it
  // after every drawn cone, each of which is below 90.
  if (!drawnCone(deg)) return "<td class=\"u\" data-v=\"999\">undetermined</td>";
  return "<td data-v=\"" + num(deg, 2) + "\">" + num(deg, 1) + kDegree + "</td>";
}

// The site's warnings: their count, the messages unfolded on demand.
std::string warningsCell(const RunResult& r) {
  // With no warnings the cell is a plain 0. Otherwise it shows the count, with every message
  // inside a details block and none folded separately.
  const std::size_t n = r.warnings.size();
  if (n == 0) return "<td class=\"w\" data-v=\"0\">0</td>";
  std::string s = "<td class=\"w\" data-v=\"" + std::to_string(n) + "\"><details><summary>" + std::to_string(n) +
                  "</summary><ul>";
  for (const RunWarning& w : r.warnings) {
    std::string where = w.file;
    if (w.line > 0) where += ":" + std::to_string(w.line);
    s += "<li>" + escapeXml(where.empty() ? w.message : where + ": " + w.message) + "</li>";
  }
  return s + "</ul></details></td>";
}

// Columns of the index after the site's name and title.
constexpr int kIndexValueColumns = 15;

}  // namespace

std::string batchIndexPage(const std::vector<SiteRow>& sites, const std::string& date) {
  std::string s = pageHead("Sites of the batch");
  s += "<body class=\"index\">\n<header>\n<h1>Sites of the batch</h1>\n<p class=\"files\">";
  s += "<span>" + std::to_string(sites.size()) + " sites</span>";
  if (!date.empty()) s += "<span>Date: " + escapeXml(date) + "</span>";
  s += "</p>\n</header>\n";
  s += siteMapSvg(sites);
  s += "<p class=\"note\">Each axis as trend/plunge, then its cone: the half-angle about the axis, like the "
       "interval of R, that holds the true tensor with 95 % probability (linearised, with or without the "
       "bootstrap); an axis the data leave free within 90\xc2\xb0 is undetermined. Click a "
       "heading to sort.</p>\n";
  s += "<div class=\"scroll\"><table class=\"sites\">\n<thead><tr><th class=\"t\">Site</th><th class=\"t\">Title</th>";
  // Two columns per axis make 6. With R, R 95 %, Regime, SHmax, Mean deviation, Data read, Kept,
  // Warnings and Net, that is the 15 of kIndexValueColumns.
  for (std::size_t k = 0; k < 3; ++k)
    s += std::string("<th>") + kSigma[k] + "</th><th title=\"95 % cone about " + kSigma[k] + "\">cone</th>";
  s += "<th>R</th><th>R 95 %</th><th class=\"t\">Regime</th><th>SHmax</th><th>Mean deviation</th>"
       "<th>Data read</th><th>Kept</th><th class=\"t\">Warnings</th><th>Net</th></tr></thead>\n<tbody>\n";
  // Every site's net is drawn small. Each site copies these options and sets its own SHmax.
  PlotOptions small;
  small.small = true;
  for (const SiteRow& site : sites) {
    const std::string name = escapeXml(site.name);
    // The name links to the site's page only when it has one.
    s += "<tr>" + cell(site.href.empty() ? name
                                          : "<a href=\"" + relativeLink(site.href) + "\">" + name + "</a>",
                       "t");
    const RunResult* r = site.result;
    const auto t = r ? answerTensor(*r) : std::nullopt;
    // A site with no result or no tensor gets one row: its title (empty without a result), then
    // its error or "no final tensor" with links to its failed files. That cell spans the 15 value
    // columns.
    if (!r || !t) {
      std::string why = r && !r->error.empty() ? escapeXml(r->error) : "no final tensor";
      for (const std::string& kept : site.failedFiles)
        why += " <a href=\"" + relativeLink(kept) + "\">" + escapeXml(kept) + "</a>";
      s += cell(r ? escapeXml(r->inputs.title) : "", "w") + "<td colspan=\"" +
           std::to_string(kIndexValueColumns) + "\" class=\"t why\" data-v=\"\">" + why + "</td></tr>\n";
      continue;
    }
    s += cell(escapeXml(r->inputs.title), "w");
    const std::optional<Confidence>& c = r->findings->confidence;
    for (std::size_t k = 0; k < 3; ++k) {
      s += cell(lineText(t->lines[k].trend, t->lines[k].plunge));
      // The cone cell comes straight after each axis. Without a confidence it is a dash with an
      // empty sort value.
      s += c ? coneCell(c->cone95Deg[k]) : "<td data-v=\"\">" + std::string(kDash) + "</td>";
    }
    const auto mean = meanDeviation(*r);
    PlotOptions o = small;
    o.shmax = site.shmax;
    s += cell(num(t->R, 2));
    // The 95 % R interval sorts by its width, high minus low, not by its ends.
    s += c ? "<td title=\"sorts by width\" data-v=\"" + num(c->R95[1] - c->R95[0], 3) + "\">" + num(c->R95[0], 2) + " to " +
                 num(c->R95[1], 2) + "</td>"
           : "<td data-v=\"\">" + std::string(kDash) + "</td>";
    s += cell(optionalText(site.regime), "t") +
         "<td data-v=\"" + (site.shmax ? std::to_string(std::lround(*site.shmax) % 180) : "") + "\">" +
         shmaxText(site.shmax) + "</td>" +
         "<td data-v=\"" + (mean ? num(*mean, 3) : "") + "\">" + (mean ? num(*mean, 1) + kDegree : std::string(kDash)) +
         "</td>" + cell(std::to_string(r->dataRead)) + cell(std::to_string(keptCount(*r))) + warningsCell(*r) +
         "<td data-v=\"\">" + stereonetSvg(*r, o) + "</td></tr>\n";
  }
  // The sorting script is written once, after the table it sorts.
  s += "</tbody>\n</table></div>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return s;
}

}  // namespace graphics
