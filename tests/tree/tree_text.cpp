#include "tree_text.h"

#include <fmt/core.h>

namespace kr::test {
namespace {

std::string DateText(const GedcomTree& tree, const TreeDate& date) {
  if (date.text.Empty()) return "";
  return fmt::format("{}<{},{},{},{},{},{}>", tree.Text(date.text),
                     static_cast<int>(date.qualifier), static_cast<int>(date.calendar), date.day,
                     date.month, date.year, date.end_year);
}

std::string EventText(const GedcomTree& tree, const char* tag, const TreeEvent& event) {
  if (!event.present) return "";
  return fmt::format(" {}[{}|{}]", tag, DateText(tree, event.date), tree.Text(event.place));
}

std::string PersonXref(const GedcomTree& tree, int32_t person) {
  return tree.IsPerson(person) ? std::string(tree.Text(tree.Person(person).xref)) : "-";
}

std::string FamilyXref(const GedcomTree& tree, int32_t family) {
  return tree.IsFamily(family) ? std::string(tree.Text(tree.Family(family).xref)) : "-";
}

}  // namespace

std::string TreeText(const GedcomTree& tree) {
  static const char* kEvents[] = {"BIRT", "CHR", "DEAT", "BURI"};
  std::string text;
  for (int32_t p = 0; p < tree.PersonCount(); ++p) {
    const TreePerson& person = tree.Person(p);
    if (person.absent) {
      text += "absent\n";
      continue;
    }
    text += fmt::format("{} [{}] /{}/ [{}] npfx[{}] spfx[{}] titl[{}] refn[{}] sex[{}]",
                        tree.Text(person.xref), tree.Text(person.given),
                        tree.Text(person.surname), tree.Text(person.name_suffix),
                        tree.Text(person.name_prefix), tree.Text(person.surname_prefix),
                        tree.Text(person.title), tree.Text(person.refn), person.sex);
    for (int e = 0; e < kTreeEventKinds; ++e) text += EventText(tree, kEvents[e], person.events[e]);
    for (int32_t family : tree.PartnerFamilies(p)) text += " FAMS " + FamilyXref(tree, family);
    for (const ChildLink& link : tree.ChildFamilies(p)) {
      text += fmt::format(" FAMC {}:{}:{}", FamilyXref(tree, link.family),
                          static_cast<int>(link.pedigree), tree.Text(link.pedigree_text));
    }
    text += '\n';
  }
  for (int32_t f = 0; f < tree.FamilyCount(); ++f) {
    const TreeFamily& family = tree.Family(f);
    text += fmt::format("{} HUSB {} WIFE {} refn[{}]{}", tree.Text(family.xref),
                        PersonXref(tree, family.husband), PersonXref(tree, family.wife),
                        tree.Text(family.refn), EventText(tree, "MARR", family.marriage));
    for (int32_t child : tree.Children(f)) text += " CHIL " + PersonXref(tree, child);
    text += '\n';
  }
  return text;
}

}  // namespace kr::test
