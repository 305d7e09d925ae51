#include "formats/relation_html.h"

#include "formats/html_text.h"
#include "family/person_names.h"

namespace kr {
namespace {

constexpr std::string_view kStyle = R"(
pre { font-family: "DejaVu Sans Mono", monospace; font-size: 0.85rem; overflow-x: auto; }
figure { margin: 1rem 0; overflow-x: auto; }
figure svg { max-width: 100%; height: auto; }
)";

// The picture's own document prolog has no place inside a page.
std::string InlineSvg(const std::string& svg) {
  const size_t start = svg.find("<svg");
  return start == std::string::npos ? std::string() : svg.substr(start);
}

}  // namespace

std::string RelationHtmlPage(const std::string& title, const std::vector<std::string>& lines,
                             TextCode texts, const std::string& svg,
                             const std::string& why_no_picture) {
  const std::string heading = TextAsUtf8(texts, lines.empty() ? title : lines.front());
  std::string page = HtmlPageStart(heading, kStyle, heading);
  page += "<h1>" + HtmlEscaped(heading) + "</h1>\n<p>" + HtmlEscaped(TextAsUtf8(texts, title)) +
          "</p>\n<pre>";
  for (size_t i = 1; i < lines.size(); ++i) page += HtmlEscaped(TextAsUtf8(texts, lines[i])) + "\n";
  page += "</pre>\n<h2>Picture</h2>\n";
  if (const std::string picture = InlineSvg(svg); !picture.empty()) {
    page += "<figure>" + picture + "</figure>\n";
  } else {
    page += "<p>" + HtmlEscaped(why_no_picture) + "</p>\n";
  }
  return page + HtmlPageEnd({});
}

}  // namespace kr
