#include "formats/report_html.h"

#include <fmt/format.h>

#include <iterator>
#include <string_view>

#include "family/person_names.h"
#include "formats/html_text.h"
#include "relations/reach_chain.h"

namespace kr {
namespace {

constexpr std::string_view kStyle = R"css(
nav ol { padding-left: 1.5rem; columns: 2 18rem; }
.count { color: #555; }
#search { position: sticky; top: 0; background: #fff; padding: 0.5rem 0; z-index: 1;
          border-bottom: 1px solid #ddd; }
#search input { font-size: 1rem; padding: 0.3rem; width: min(24rem, 100%); box-sizing: border-box; }
ol.persons { list-style: none; padding: 0; margin: 0; }
li.person { padding: 0.25rem 0; border-bottom: 1px solid #eee; scroll-margin-top: 3.5rem; }
li.person:target { background: #fff2b3; }
.rin { display: inline-block; min-width: 4.5em; color: #555; font-variant-numeric: tabular-nums; }
.name { font-weight: bold; }
.code { font-family: "DejaVu Sans Mono", monospace; color: #1f4e9a; margin-left: 0.4em; }
p.via { margin: 0.1rem 0 0 4.5em; font-size: 0.85rem; color: #555; }
.scripted p.via:not([data-unfolded]) { cursor: pointer; }
.scripted p.via:not([data-unfolded])::after { content: "  (click for the whole way)"; }
main.filtered li.out { display: none; }
/* Lists come in runs of a few hundred entries and a run out of sight is not laid out: opening,
   filtering and clearing the box then cost what the screen shows, not what 26,000 people
   take. (On each entry instead, the containment itself made filtering take seconds.) */
ol.persons, ol.index { content-visibility: auto; contain-intrinsic-size: auto 40em; }
/* One column: balancing columns of tens of thousands of names makes every filtering slow. */
ol.index { padding-left: 0; list-style: none; }
@media (max-width: 30rem) { .rin { min-width: 0; margin-right: 0.4em; } p.via { margin-left: 0; } }
@media print {
  #search { display: none; }
  ol.persons, ol.index { content-visibility: visible; }
  .scripted p.via:not([data-unfolded])::after { content: none; }
  li.person { break-inside: avoid; }
  h2 { break-after: avoid; }
  a { color: inherit; text-decoration: none; }
}
)css";

// Hidden until the script runs, so that a page without scripts shows no box that does nothing.
// Filtering marks the entries that do not match and one class on <main> hides the marked ones;
// a keystroke touches only the entries whose match changed, and clearing the box removes that
// one class, so neither rebuilds the lists (which took seconds for 26,000 people).
constexpr std::string_view kScript = R"(
(function () {
  var box = document.getElementById('search');
  var input = document.getElementById('filter');
  var said = document.getElementById('shown');
  var main = document.querySelector('main');
  function fold(text) {
    return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  var lists = Array.prototype.map.call(document.querySelectorAll('ol.persons, ol.index'),
    function (list) {
      var items = Array.prototype.slice.call(list.children);
      return { list: list, items: items, section: list.closest('section'), keys: null, out: null,
               persons: list.classList.contains('persons') };
    });
  // Worked out at the first letter typed, so that opening the page costs nothing for them.
  function keysOf(l) {
    if (!l.keys) {
      l.keys = l.items.map(function (item) {
        var name = item.querySelector('.name');
        return fold(name ? name.textContent : item.textContent);
      });
      l.out = new Uint8Array(l.items.length);
    }
    return l.keys;
  }
  var total = lists.reduce(function (sum, l) { return l.persons ? sum + l.items.length : sum; }, 0);
  function apply() {
    var wanted = fold(input.value.trim());
    if (wanted === '') {
      main.classList.remove('filtered');
      lists.forEach(function (l) {
        l.list.hidden = false;
        if (l.section) l.section.hidden = false;
      });
      said.textContent = '';
      return;
    }
    var people = 0;
    var shownIn = new Map();
    lists.forEach(function (l) {
      var keys = keysOf(l);
      var kept = 0;
      for (var i = 0; i < keys.length; ++i) {
        var out = keys[i].indexOf(wanted) < 0 ? 1 : 0;
        if (out !== l.out[i]) {
          l.out[i] = out;
          l.items[i].classList.toggle('out', out === 1);
        }
        kept += 1 - out;
      }
      // A run with nobody left takes no room, which its remembered size would otherwise keep.
      l.list.hidden = kept === 0;
      if (l.persons) people += kept;
      if (l.section) shownIn.set(l.section, (shownIn.get(l.section) || 0) + kept);
    });
    shownIn.forEach(function (kept, section) { section.hidden = kept === 0; });
    main.classList.add('filtered');
    said.textContent = people + ' of ' + total + ' people';
  }
  // The whole way from the starting individual, step by step from each entry to the one it
  // was reached from; built as text, so nothing of a name is read as markup.
  var byId = null;
  function entry(id) {
    if (!byId) {
      byId = {};
      lists.forEach(function (l) {
        l.items.forEach(function (item) { if (item.id) byId[item.id] = item; });
      });
    }
    return byId[id];
  }
  function unfold(via) {
    var start = document.getElementById('start');
    var steps = [];
    var item = via.closest('li');
    for (var guard = 0; item && guard < 100000; ++guard) {
      var own = item.querySelector('.via');
      if (!own) break;
      steps.unshift({ words: own.dataset.step, id: item.id,
                      name: item.querySelector('.name').textContent });
      if (own.dataset.from === 'start') break;
      item = entry('p' + own.dataset.from);
    }
    via.textContent = '';
    function link(id, text) {
      var a = document.createElement('a');
      a.href = '#' + id;
      a.textContent = text;
      via.appendChild(a);
    }
    link('start', start.dataset.given);
    steps.forEach(function (step) {
      via.appendChild(document.createTextNode(' \u2192 ' + step.words + ' '));
      link(step.id, step.name);
    });
    via.dataset.unfolded = '1';
  }
  document.addEventListener('click', function (event) {
    var via = event.target.closest && event.target.closest('p.via');
    if (via && !via.dataset.unfolded && event.target.tagName !== 'A') unfold(via);
  });
  document.body.classList.add('scripted');
  input.addEventListener('input', apply);
  box.hidden = false;
})();
)";

using Out = std::back_insert_iterator<std::string>;

// Entries per list: the browser lays out only the lists in sight (see kStyle).
constexpr size_t kRun = 200;

std::string Html(TextCode texts, std::string_view text) {
  return HtmlEscaped(TextAsUtf8(texts, text));
}

void PersonEntry(std::string& page, const FamilyTree& tree, const ListedPerson& person,
                 int32_t start_rin, const std::string& start_given) {
  const TextCode texts = tree.Texts();
  const std::string_view id = tree.Identifier(person.rin);
  const std::string shown_id = id.empty() ? std::to_string(person.rin) : Html(texts, id);
  fmt::format_to(Out(page), "<li class=\"person\" id=\"p{}\"><span class=\"rin\">{}</span> "
                 "<span class=\"name\">{}</span>", person.rin, shown_id,
                 Html(texts, DisplayName(person.facts.names)));
  if (const std::string years = PlainYears(person.facts); !years.empty()) {
    fmt::format_to(Out(page), " <span class=\"years\">({})</span>", HtmlEscaped(years));
  }
  fmt::format_to(Out(page), " <span class=\"code\">{}</span>", HtmlText(person.code));
  // Only the last step is written out: the chain of a large report would multiply the page.
  // Its link leads to the person before, whose entry holds the step before that; the script
  // unfolds the whole chain when the line is clicked.
  int32_t from = 0;
  const ReachStep step = LastReachStep(tree, person.rin, from);
  if (from != 0) {
    const bool first = from == start_rin;
    PersonFacts before;
    tree.Describe(from, before);
    fmt::format_to(Out(page), "\n<p class=\"via\" data-from=\"{}\" data-step=\"{}\">{}"
                   "<a href=\"#{}\">{}</a> \u2192 {} {}</p>",
                   first ? "start" : std::to_string(from), Html(texts, step.words),
                   first ? "" : "\u2026 ", first ? "start" : fmt::format("p{}", from),
                   Html(texts, first ? start_given : DisplayName(before.names)),
                   Html(texts, step.words), Html(texts, step.name));
  }
  page += "</li>\n";
}

}  // namespace

std::string ReportHtmlPage(const ReportContents& contents, const FamilyTree& tree) {
  const TextCode texts = tree.Texts();
  const std::string heading = TextAsUtf8(texts, contents.heading);
  std::string page = HtmlPageStart(heading, kStyle, heading);
  page.reserve(page.size() + 600 * (contents.index.size() + 1));
  fmt::format_to(Out(page), "<header>\n<h1>{}</h1>\n", HtmlEscaped(heading));
  const ListedPerson& start = contents.starting;
  const std::string years = PlainYears(start.facts);
  const std::string start_given(start.facts.names.given[0].empty()
                                    ? DisplayName(start.facts.names)
                                    : std::string(start.facts.names.given[0]));
  fmt::format_to(Out(page), "<p id=\"start\" data-given=\"{}\">Starting individual: "
                 "<span class=\"name\">{}</span>{} &middot; RIN {}</p>\n</header>\n",
                 Html(texts, start_given), Html(texts, DisplayName(start.facts.names)),
                 years.empty() ? std::string() : " (" + HtmlEscaped(years) + ")", start.rin);

  size_t listed = 0;
  for (const ListedSection& section : contents.sections) listed += section.persons.size();
  // Above the contents, where it is seen at once.
  fmt::format_to(Out(page), "<div id=\"search\" role=\"search\" hidden>"
                 "<label for=\"filter\">Find a person among the {} listed:</label> "
                 "<input type=\"search\" id=\"filter\" autocomplete=\"off\"> "
                 "<output id=\"shown\" for=\"filter\"></output></div>\n", listed);
  page += "<nav aria-label=\"Contents\">\n<h2>Contents</h2>\n<ol>\n";
  for (size_t s = 0; s < contents.sections.size(); ++s) {
    const ListedSection& section = contents.sections[s];
    fmt::format_to(Out(page), "<li><a href=\"#s{}\">{}</a> <span class=\"count\">({})</span></li>\n",
                   s + 1, HtmlText(section.title), section.persons.size());
  }
  fmt::format_to(Out(page), "<li><a href=\"#index\">Index of names</a> "
                 "<span class=\"count\">({})</span></li>\n</ol>\n</nav>\n<main>\n",
                 contents.index.size());

  for (size_t s = 0; s < contents.sections.size(); ++s) {
    const ListedSection& section = contents.sections[s];
    fmt::format_to(Out(page), "<section id=\"s{}\">\n<h2>{} <span class=\"count\">({})</span></h2>\n"
                   "<ol class=\"persons\">\n", s + 1, HtmlText(section.title),
                   section.persons.size());
    for (size_t p = 0; p < section.persons.size(); ++p) {
      if (p > 0 && p % kRun == 0) page += "</ol>\n<ol class=\"persons\">\n";
      PersonEntry(page, tree, section.persons[p], start.rin, start_given);
    }
    page += "</ol>\n</section>\n";
  }
  page += "<section id=\"index-of-names\">\n<h2 id=\"index\">Index of names</h2>\n"
          "<ol class=\"index\">\n";
  for (size_t i = 0; i < contents.index.size(); ++i) {
    if (i > 0 && i % kRun == 0) page += "</ol>\n<ol class=\"index\">\n";
    const IndexLine& entry = contents.index[i];
    const std::string target = entry.starting ? "start" : fmt::format("p{}", entry.rin);
    const std::string_view line = entry.line;
    const std::string_view rest =
        line.size() >= entry.name.size() ? line.substr(entry.name.size()) : std::string_view();
    fmt::format_to(Out(page), "<li><a href=\"#{}\"><span class=\"name\">{}</span>{}</a></li>\n",
                   target, Html(texts, line.substr(0, line.size() - rest.size())),
                   Html(texts, rest));
  }
  page += "</ol>\n</section>\n</main>\n";
  return page + HtmlPageEnd(kScript);
}

ReportOutcome ReportHtml(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                         std::string& text) {
  text.clear();
  ReportContents contents;
  const ReportOutcome outcome = GatherReport(starting_rin, tree, settings, contents);
  if (Ran(outcome)) text = ReportHtmlPage(contents, tree);
  return outcome;
}

}  // namespace kr
