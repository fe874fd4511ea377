#include "service/auth/acting_member.h"

#include <array>
#include <string>

#include "service/text_util.h"

namespace velk::service {
namespace {

using Kind = ActingMember::Kind;

// Where a named method's value names the acting member: split on `separator` into exactly
// `fields` values (or `altFields`), the acting id at `index`. A Visitor or Implied method
// names nobody.
struct MethodRule {
  std::string_view method;
  Kind kind;
  std::string_view separator = {};
  std::size_t fields = 0, altFields = 0, index = 0;
  bool emptyIsVisitor = false;  // an empty id field is a visitor's request
};

constexpr std::array kMethodRules = {
    MethodRule{"getLoginData2", Kind::Visitor},
    MethodRule{"getLookupVals", Kind::Visitor},
    MethodRule{"getLookupVals2", Kind::Visitor},
    // The 13 list values carry the caller at 10; "all" is the visitor's list.
    MethodRule{"GeneralSQLSearch", Kind::Named, ",@,", 13, 13, 9},
    MethodRule{"insertMsg", Kind::Named, "#", 3, 4, 0},
    MethodRule{"favUnFav", Kind::Named, "#", 3, 3, 0},
    MethodRule{"blockUserByUser", Kind::Named, "#", 2, 2, 0},
    // The viewer; a visitor (no viewer) may look at a profile, counting no view.
    MethodRule{"getUserProfile", Kind::Named, ",@,", 3, 3, 2, true},
    MethodRule{"getUserProfile2", Kind::Named, ",@,", 2, 2, 1},
    MethodRule{"generalUpdate3", Kind::Named, "@_#_@", 2, 2, 0},
    MethodRule{"signOut", Kind::Named, "#", 1, 1, 0},
    // The report names only the reported member; the reporter is the token's member.
    MethodRule{"reportUserSpam", Kind::Implied},
};

// Statement shapes and who acts in them. Named shapes carry the acting id in their #me slot.
struct ShapeRule {
  std::string_view shape;
  Kind kind;
};

constexpr std::array kShapeRules = {
    ShapeRule{"global_settings", Kind::Visitor},
    ShapeRule{"language_list", Kind::Visitor},
    ShapeRule{"captions", Kind::Visitor},
    ShapeRule{"announcement", Kind::Visitor},
    ShapeRule{"nationality_list", Kind::Visitor},
    // Keyed by the member's device, the sign-in credential (see the shape), and asked also
    // by a member whose tokens the block has revoked.
    ShapeRule{"blocked_flag", Kind::Visitor},
    ShapeRule{"unread_count", Kind::Named},
    ShapeRule{"preferences_row", Kind::Named},
    ShapeRule{"favourites", Kind::Named},
    ShapeRule{"unread_list", Kind::Named},
    ShapeRule{"thread_fetch", Kind::Named},
    ShapeRule{"allow_messages", Kind::Named},
    ShapeRule{"offline", Kind::Named},
    ShapeRule{"profile_save", Kind::Named},
    ShapeRule{"position", Kind::Named},
    ShapeRule{"free_text", Kind::Named},
    ShapeRule{"attributes", Kind::Named},
    ShapeRule{"preferences_save", Kind::Named},
    ShapeRule{"nationality", Kind::Named},
    ShapeRule{"settings_flags", Kind::Named},
    ShapeRule{"mark_read", Kind::Named},
    ShapeRule{"unblock_all", Kind::Named},
    ShapeRule{"delete_account", Kind::Named},
    ShapeRule{"reactivation", Kind::Named},
    // The approval names a room, not a member: the invitation must be addressed to the
    // token's member (checked against the row before it runs).
    ShapeRule{"approval", Kind::Implied},
};

}  // namespace

std::optional<ActingMember> actingMemberOfMethod(std::string_view method, std::string_view value) {
  for (const auto& rule : kMethodRules) {
    if (rule.method != method) continue;
    if (rule.kind != Kind::Named) return ActingMember{rule.kind, 0};
    if (method == "GeneralSQLSearch" && value == "all") return ActingMember{Kind::Visitor, 0};
    const auto f =
        rule.fields == 1 ? std::vector<std::string_view>{value} : splitAll(value, rule.separator);
    if (f.size() != rule.fields && f.size() != rule.altFields) return std::nullopt;
    if (rule.emptyIsVisitor && f[rule.index].empty()) return ActingMember{Kind::Visitor, 0};
    const auto id = parseId(f[rule.index]);
    if (!id) return std::nullopt;
    return ActingMember{Kind::Named, *id};
  }
  return std::nullopt;
}

std::optional<ActingMember> actingMemberOfStatement(const sql::Match& match) {
  for (const auto& rule : kShapeRules) {
    if (rule.shape != match.shape) continue;
    if (rule.kind != Kind::Named) return ActingMember{rule.kind, 0};
    if (match.member < 0) return std::nullopt;
    return ActingMember{Kind::Named, match.member};
  }
  return std::nullopt;
}

}  // namespace velk::service
