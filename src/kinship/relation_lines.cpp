#include "kinship/relation_lines.h"

#include <fmt/format.h>

#include "family/person_names.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

struct Writer {
  FamilyLinks links;
  int32_t a;
  int32_t b;
  std::vector<std::string> lines;

  std::string PersonLine(int32_t rin, std::string_view indent = "    ") {
    PersonFacts facts;
    links.Tree().Describe(rin, facts);
    return fmt::format("{}{:>{}}.  {}{}", indent, rin, RinColumnWidth(links.Tree().PersonCount()),
                       DisplayName(facts.names), LifeYears(facts));
  }
  // A line of descent is printed from the common ancestor down to the person.
  void Line(const std::vector<int32_t>& line, size_t skip_top, int32_t whose) {
    if (line.size() <= skip_top) return;  // the person is the common ancestor
    lines.push_back(fmt::format("    Line of RIN {}:", whose));
    for (size_t i = line.size() - skip_top; i-- > 0;) lines.push_back(PersonLine(line[i]));
  }
};

std::string Words(const RelationWords& words) {
  return words.code.empty() ? words.words : fmt::format("{} ({})", words.words, words.code);
}

std::string Ways(uint64_t count) { return count == 1 ? "1 way" : fmt::format("{} ways", count); }

std::string TotalText(const WayCount& total) {
  return total.saturated ? "more than " + Ways(total.value) : Ways(total.value);
}

void WayHeading(Writer& out, size_t number, const WayWords& words) {
  out.lines.push_back("");
  out.lines.push_back(
      fmt::format("{:>2}. RIN {} to RIN {}: {}", number, out.b, out.a, Words(words.b_to_a)));
  out.lines.push_back(fmt::format("    RIN {} to RIN {}: {}", out.a, out.b, Words(words.a_to_b)));
}

std::string Generations(int32_t count, int32_t rin) {
  if (count == 0) return fmt::format("RIN {} itself", rin);
  return fmt::format("{} generation{} above RIN {}", count, count == 1 ? "" : "s", rin);
}

void Common(Writer& out, const BloodWay& way, const WayWords& words, int32_t from_a,
            int32_t from_b) {
  out.lines.push_back(fmt::format("    Common {}, {} and {}:",
                                  way.common.size() == 1 ? "ancestor" : "ancestors",
                                  Generations(words.up_from_a, from_a),
                                  Generations(words.up_from_b, from_b)));
  for (int32_t rin : way.common) out.lines.push_back(out.PersonLine(rin));
}

void MoreWays(Writer& out, const WayCount& total, size_t listed, std::string_view kind) {
  if (total.saturated || total.value > listed) {
    const WayCount more{total.value - listed, total.saturated};
    out.lines.push_back("");
    out.lines.push_back(fmt::format("... and {} more by {}.", TotalText(more), kind));
  }
}

void BloodPart(Writer& out, const BloodWays& blood) {
  out.lines.push_back("");
  out.lines.push_back("By blood: " + TotalText(blood.total));
  size_t number = 0;
  for (const BloodWay& way : blood.listed) {
    const WayWords words = DescribeBloodWay(out.links, way);
    WayHeading(out, ++number, words);
    Common(out, way, words, out.a, out.b);
    out.Line(way.line_a, 1, out.a);
    out.Line(way.line_b, 1, out.b);
  }
  MoreWays(out, blood.total, blood.listed.size(), "blood");
}

void MarriagePart(Writer& out, const MarriageWays& marriage) {
  out.lines.push_back("");
  out.lines.push_back("By marriage: " + TotalText(marriage.total));
  size_t number = 0;
  for (const MarriageWay& way : marriage.listed) {
    const WayWords words = DescribeMarriageWay(out.links, way);
    WayHeading(out, ++number, words);
    const BloodWay& lines = way.way;
    const int32_t spouse =
        way.spouse_of_a ? lines.line_a[1] : lines.line_b[way.step_child ? 2 : 1];
    const int32_t married =
        way.spouse_of_a ? out.a : (way.step_child ? lines.line_b[1] : out.b);
    out.lines.push_back(fmt::format("    Through the marriage of RIN {}{} and RIN {}.", married,
                                    way.step_child ? fmt::format(", a parent of RIN {},", out.b)
                                                   : std::string(),
                                    spouse));
    if (lines.line_a.size() == 1 && lines.line_b.size() == 2) continue;
    const int32_t from_a = way.spouse_of_a ? spouse : out.a;
    const int32_t from_b = way.spouse_of_a ? out.b : spouse;
    Common(out, lines, words, from_a, from_b);
    out.Line(lines.line_a, 1, out.a);
    out.Line(lines.line_b, 1, out.b);
  }
  MoreWays(out, marriage.total, marriage.listed.size(), "marriage");
}

}  // namespace

std::vector<std::string> RelationLines(const RelationAnswer& answer, const FamilyTree& tree) {
  Writer out{FamilyLinks(tree), answer.a, answer.b, {}};
  out.lines.push_back(fmt::format("How RIN {} is related to RIN {}", answer.b, answer.a));
  out.lines.push_back(out.PersonLine(answer.a, ""));
  out.lines.push_back(out.PersonLine(answer.b, ""));
  out.lines.push_back("");
  if (answer.place) {
    out.lines.push_back(fmt::format("In the report of RIN {}: {}, code {}", answer.a,
                                    answer.place->title, answer.place->code));
  } else {
    out.lines.push_back(fmt::format("RIN {} is not in the report of RIN {}.", answer.b, answer.a));
  }
  BloodPart(out, answer.blood);
  MarriagePart(out, answer.marriage);
  return out.lines;
}

}  // namespace kr
