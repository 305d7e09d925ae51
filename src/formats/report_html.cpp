#include "formats/report_html.h"

#include <fmt/format.h>

#include <iterator>
#include <string_view>

#include "family/person_names.h"
#include "formats/html_text.h"
#include "platform/cp437.h"
#include "relations/reach_chain.h"

namespace kr {
namespace {

constexpr std::string_view kStyle = R"(
nav ol { padding-left: 1.5rem; }
.count { color: #555; }
#search { position: sticky; top: 0; background: #fff; padding: 0.5rem 0; z-index: 1;
          border-bottom: 1px solid #ddd; }
#search input { font-size: 1rem; padding: 0.3rem; width: min(24rem, 100%); box-sizing: border-box; }
ol.persons { list-style: none; padding: 0; margin: 0; }
li.person { padding: 0.25rem 0; border-bottom: 1px solid #eee; }
li.person:target { background: #fff2b3; }
.rin { display: inline-block; min-width: 4.5em; color: #555; font-variant-numeric: tabular-nums; }
.name { font-weight: bold; }
.code { font-family: "DejaVu Sans Mono", monospace; color: #1f4e9a; margin-left: 0.4em; }
details { margin: 0.1rem 0 0 4.5em; font-size: 0.9rem; }
summary { cursor: pointer; color: #555; }
ol.index { columns: 2 18rem; padding-left: 0; list-style: none; }
ol.index li { break-inside: avoid; }
@media (max-width: 30rem) { .rin { min-width: 0; margin-right: 0.4em; } details { margin-left: 0; } }
@media print {
  #search, summary { display: none; }
  li.person { break-inside: avoid; }
  h2 { break-after: avoid; }
  a { color: inherit; text-decoration: none; }
}
)";

// Hidden until the script runs, so that a page without scripts shows no box that does nothing.
// Filtering takes the people that do not match out of the page and puts them back in their
// places when they match again.
constexpr std::string_view kScript = R"(
(function () {
  var box = document.getElementById('search');
  var input = document.getElementById('filter');
  var said = document.getElementById('shown');
  function fold(text) {
    return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  var lists = Array.prototype.map.call(document.querySelectorAll('ol.persons, ol.index'),
    function (list) {
      var items = Array.prototype.slice.call(list.children);
      return {
        list: list, items: items, section: list.closest('section'),
        keys: items.map(function (item) {
          var name = item.querySelector('.name');
          return fold(name ? name.textContent : item.textContent);
        })
      };
    });
  var total = lists.reduce(function (sum, l) {
    return l.list.classList.contains('persons') ? sum + l.items.length : sum;
  }, 0);
  var timer = 0;
  function apply() {
    var wanted = fold(input.value.trim());
    var people = 0;
    lists.forEach(function (l) {
      var kept = [];
      for (var i = 0; i < l.items.length; ++i) {
        if (wanted === '' || l.keys[i].indexOf(wanted) >= 0) kept.push(l.items[i]);
      }
      l.list.replaceChildren.apply(l.list, kept);
      if (l.list.classList.contains('persons')) people += kept.length;
      if (l.section) l.section.hidden = wanted !== '' && kept.length === 0;
    });
    said.textContent = wanted === '' ? '' : people + ' of ' + total + ' people';
  }
  input.addEventListener('input', function () {
    clearTimeout(timer);
    timer = setTimeout(apply, total > 5000 ? 120 : 30);
  });
  box.hidden = false;
})();
)";

using Out = std::back_insert_iterator<std::string>;

std::string Html(TextCode texts, std::string_view text) {
  return HtmlEscaped(TextAsUtf8(texts, text));
}

void PersonEntry(std::string& page, const FamilyTree& tree, const ListedPerson& person) {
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
  const std::vector<ReachStep> steps = ReachSteps(tree, person.rin);
  if (steps.size() > 1) {
    page += "\n<details><summary>How reached</summary><p>";
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i == 0) {
        fmt::format_to(Out(page), "<a href=\"#start\">{}</a>", Html(texts, steps[i].words));
      } else {
        fmt::format_to(Out(page), " \u2192 {} <a href=\"#p{}\">{}</a>",
                       Html(texts, steps[i].words), steps[i].rin, Html(texts, steps[i].name));
      }
    }
    page += "</p></details>";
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
  fmt::format_to(Out(page), "<p id=\"start\">Starting individual: <span class=\"name\">{}</span>"
                 "{} &middot; RIN {}</p>\n</header>\n",
                 Html(texts, DisplayName(start.facts.names)),
                 years.empty() ? std::string() : " (" + HtmlEscaped(years) + ")", start.rin);

  size_t listed = 0;
  page += "<nav aria-label=\"Contents\">\n<h2>Contents</h2>\n<ol>\n";
  for (size_t s = 0; s < contents.sections.size(); ++s) {
    const ListedSection& section = contents.sections[s];
    listed += section.persons.size();
    fmt::format_to(Out(page), "<li><a href=\"#s{}\">{}</a> <span class=\"count\">({})</span></li>\n",
                   s + 1, HtmlText(section.title), section.persons.size());
  }
  fmt::format_to(Out(page), "<li><a href=\"#index\">Index of names</a> "
                 "<span class=\"count\">({})</span></li>\n</ol>\n</nav>\n", contents.index.size());
  fmt::format_to(Out(page), "<div id=\"search\" role=\"search\" hidden>"
                 "<label for=\"filter\">Find a person among the {} listed:</label> "
                 "<input type=\"search\" id=\"filter\" autocomplete=\"off\"> "
                 "<output id=\"shown\" for=\"filter\"></output></div>\n<main>\n", listed);

  for (size_t s = 0; s < contents.sections.size(); ++s) {
    const ListedSection& section = contents.sections[s];
    fmt::format_to(Out(page), "<section id=\"s{}\">\n<h2>{} <span class=\"count\">({})</span></h2>\n"
                   "<ol class=\"persons\">\n", s + 1, HtmlText(section.title),
                   section.persons.size());
    for (const ListedPerson& person : section.persons) PersonEntry(page, tree, person);
    page += "</ol>\n</section>\n";
  }
  page += "<section id=\"index-of-names\">\n<h2 id=\"index\">Index of names</h2>\n"
          "<ol class=\"index\">\n";
  for (const IndexLine& entry : contents.index) {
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

int ReportHtml(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
               std::string& text) {
  text.clear();
  ReportContents contents;
  if (const int result = GatherReport(starting_rin, tree, settings, contents); result != 0) {
    return result;
  }
  text = ReportHtmlPage(contents, tree);
  return 0;
}

}  // namespace kr
