#pragma once
// The family as the report walk, the relation calculator and the writers see it, whatever holds
// it: people numbered from 1 with their names, sex and life years, and families numbered from 1
// with two partner places and their children, in the order the source keeps them.
//
// A source answers with references that lie inside its own counts: a link out of range, or
// one that a damaged source cannot follow, is given as none (0) or left out. A chain that comes
// back to where it has been ends there, so that every list is finite.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// How a child belongs to a family, as GEDCOM names it (Other for a PEDI of any other word); a
// source that knows only one family per child calls it the birth family.
enum class Pedigree : uint8_t { Birth, Adopted, Foster, Step, Sealing, Other };

// The two places of a family's partners: the husband's place and the wife's in a PAF marriage,
// HUSB and WIFE in a GEDCOM family.
inline constexpr int kFirstPartner = 0;
inline constexpr int kSecondPartner = 1;

// How the texts of a source are written: single bytes of code page 437 (a PAF database), or
// UTF-8 (a GEDCOM file as written).
enum class TextCode : uint8_t { Cp437, Utf8 };

struct PartnerFamily {
  int32_t family = 0;
  int32_t partner = 0;  // the other partner, 0 for none
};

struct ChildFamily {
  int32_t family = 0;
  Pedigree pedigree = Pedigree::Birth;
};

struct FamilyChild {
  int32_t person = 0;
  Pedigree pedigree = Pedigree::Birth;
};

// Views into the source, valid as long as it is; an empty text for a name not given.
struct PersonNames {
  std::array<std::string_view, 3> given;
  std::string_view surname;
  std::string_view suffix;
  TextCode code = TextCode::Cp437;
};

struct PersonFacts {
  char sex = ' ';  // 'M', 'F', or anything else for neither
  PersonNames names;
  int32_t birth_year = 0;  // of the birth, else of the christening; 0 for none
  int32_t death_year = 0;  // of the death, else of the burial; 0 for none
};

class FamilyTree {
 public:
  virtual ~FamilyTree() = default;

  // People are 1 to PersonCount, families 1 to FamilyCount.
  virtual int32_t PersonCount() const = 0;
  virtual int32_t FamilyCount() const = 0;
  virtual TextCode Texts() const = 0;
  // False for a person the source holds as deleted; such a person is on no line of descent,
  // though the report walk still lists whom the links name.
  virtual bool IsPresent(int32_t person) const = 0;
  virtual char Sex(int32_t person) const = 0;
  virtual void Describe(int32_t person, PersonFacts& facts) const = 0;
  // The text that identifies the person outside the program: a PAF ID, a GEDCOM xref.
  virtual std::string_view Identifier(int32_t person) const = 0;

  // The person's own families in order, each with the other partner. The lists below are
  // replaced, not appended to, so that one buffer serves a whole walk.
  virtual void PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const = 0;
  // The families that follow family in the order of its partner in place (kFirstPartner or
  // kSecondPartner), each with that partner's partner there: a parent's later marriages.
  virtual void LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const = 0;
  // The families the person is a child of, the birth family first.
  virtual void ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const = 0;
  // The partners in their places, 0 for a place nobody holds.
  virtual std::array<int32_t, 2> Partners(int32_t family) const = 0;
  // In order, each with how the child belongs to the family.
  virtual void Children(int32_t family, std::vector<FamilyChild>& out) const = 0;

  // The key a line of the index of names sorts by, its own text breaking ties. Texts of code
  // page 437 sort as they are; a source of UTF-8 texts gives each letter beyond ASCII as its
  // Latin base letter, so that Ó sorts with O and Ł with L.
  virtual std::string IndexKey(std::string_view line) const { return std::string(line); }
  // A line of the source's texts in code page 437, for the printer: as it is for a source of
  // code page 437; a letter the code page lacks as its base letter, else "?", unless the
  // source knows better.
  virtual std::string InCodePage437(std::string_view line) const;
};

}  // namespace kr
