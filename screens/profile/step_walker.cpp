/*
 * Keeps the position in the walk and turns picks into a result. start() takes the groups and
 * reaches step 1, and next() goes on from there; both go through arrive(), the one place that
 * moves step_ and cursor_ together. options() reads that position, while pick() writes to pending_
 * and values_. At the end assignments() or filter() reads pending_, and adds the range texts only
 * once next() has opened the range page.
 */
#include "screens/profile/step_walker.h"

#include <cmath>

#include "core/wire/rows.h"
#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk {
namespace {

// value() returns a reference, so the default for a missing column needs an object that outlives
// the call.
const std::string kZero = "0";

// The option position a stored value names, or 0 for none (0, empty, not a whole number).
long long positionOf(const std::string& value) {
  // "2" gives 2, while "2.5" and "-1" give 0. The upper limit is tested before the cast, so the
  // number fits a long long.
  auto n = parseNumber(value);
  if (!n || *n < 1 || *n != std::floor(*n) || *n > 1e9) return 0;
  return static_cast<long long>(*n);
}

}  // namespace

StepWalker::StepWalker(const WalkerSetup& setup, std::function<std::string()> memberGender)
    : setup_(setup), memberGender_(std::move(memberGender)) {}

const std::string& StepWalker::value(const std::string& column) const {
  auto it = values_.find(column);
  return it == values_.end() ? kZero : it->second;
}

// cursor_ must be 0 before arrive(1), which counts step 1 itself when that is a lookup step.
void StepWalker::start(std::vector<std::string> groups) {
  groups_ = std::move(groups);
  started_ = true;
  step_ = 1;
  cursor_ = 0;
  arrive(1);
}

void StepWalker::arrive(int step) {
  // A loop rather than recursion: each skipped step moves one further.
  for (step_ = step;; ++step_) {
    const StepSetup& s = setup_.steps[step_ - 1];
    if (s.kind != StepKind::Lookup) return;
    // Counted before the skip is decided: in the editor User_Hijab uses up group 8 even when
    // passed over, so User_Belly still gets group 9.
    ++cursor_;
    const bool skipped = *setup_.skippedColumn && s.column == std::string(setup_.skippedColumn) &&
                         memberGender_ && memberGender_() == setup_.skipGender;
    // The last step shows even if it matches the skip, since no step follows it.
    if (!skipped || step_ == stepCount()) return;
  }
}

std::vector<StepOption> StepWalker::options() const {
  std::vector<StepOption> out;
  if (!started_ || rangePage_) return out;
  const StepSetup& s = currentStep();
  const bool stored = setup_.start == StartState::StoredValues;
  const std::string& current = value(s.column);
  if (s.kind == StepKind::YesNo) {
    out.push_back({"", setup_.yesPhrase, "1", stored && current == "1"});
    // Anything but "1" counts as no, a missing column included; with AllOff neither button starts
    // on.
    out.push_back({"", setup_.noPhrase, "0", stored && current != "1"});
    return out;
  }
  if (cursor_ < 1 || cursor_ > static_cast<int>(groups_.size())) return out;
  const std::string& group = groups_[cursor_ - 1];
  if (group.empty()) return out;
  // Position 0 matches no option, because k starts at 1. For "Male@Female" a stored "2" turns
  // Female on.
  const long long on = stored ? positionOf(current) : 0;
  long long k = 0;
  for (auto& text : split(group, "@")) {
    ++k;
    out.push_back({std::move(text), 0, std::to_string(k), k == on});
  }
  return out;
}

StepWalker::Next StepWalker::next() {
  if (!started_) return Next::Ignored;
  if (rangePage_) return Next::Finish;
  if (step_ >= stepCount()) {
    if (setup_.rangeFields.empty()) return Next::Finish;
    rangePage_ = rangePageShown_ = true;
    return Next::RangePage;
  }
  arrive(step_ + 1);
  return Next::Step;
}

const std::string& StepWalker::pick(const std::string& value) {
  const std::string column = currentStep().column;
  // A second pick on a step replaces the first and goes to the end of the list, so each column
  // appears once.
  std::erase_if(pending_, [&](const auto& a) { return a.first == column; });
  pending_.emplace_back(column, value);
  values_[column] = value;
  // The reference points into pending_ and holds only until the next pick.
  return pending_.back().first;
}

std::vector<statements::Assignment> StepWalker::assignments(
    const std::vector<std::string>& rangeTexts) const {
  auto out = pending_;
  if (!rangePageShown_) return out;
  for (std::size_t i = 0; i < setup_.rangeFields.size() && i < rangeTexts.size(); ++i) {
    // Texts are matched to fields by index, so a blank one must keep its place: "160", "", "50",
    // "70" saves User_Height1, User_Weight1 and User_Weight2.
    if (isDecimalId(rangeTexts[i])) out.emplace_back(setup_.rangeFields[i].column, rangeTexts[i]);
  }
  return out;
}

// A pick of 2 for User_Gender and a lower height of 160 give "a.User_Gender=2 And
// a.User_Height>=160". With no picks and no bounds the result is empty.
std::string StepWalker::filter(const std::vector<std::string>& rangeTexts) const {
  std::string out;
  auto add = [&out](const std::string& condition) {
    if (!out.empty()) out += " And ";
    out += condition;
  };
  const std::string prefix = setup_.columnPrefix;
  for (const auto& [column, v] : pending_) {
    std::string condition = prefix;
    condition.append(column).append("=").append(v);
    add(condition);
  }
  if (!rangePageShown_) return out;
  for (std::size_t i = 0; i < setup_.rangeFields.size() && i < rangeTexts.size(); ++i) {
    const RangeField& f = setup_.rangeFields[i];
    if (isDecimalId(rangeTexts[i])) add(prefix + f.column + f.op + rangeTexts[i]);
  }
  return out;
}

}  // namespace velk
