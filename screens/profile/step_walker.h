#pragma once
// The walk through the steps of one WalkerSetup, without any drawing: which step shows, which
// lookup group it takes, which option starts on, what a pick leaves pending and what the walk
// amounts to at the end. The step screen draws what this says; tests drive it directly.
//
// Steps only move forward. The group cursor counts the lookup steps reached, a skipped one
// included, so a step always takes the group of its own position in the lookup reply.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/statements_profile.h"
#include "screens/profile/step_tables.h"

namespace velk {

struct StepOption {
  std::string text;  // the lookup text; "" for a yes/no option, whose caption the screen knows
  int phrase = 0;    // the caption phrase of a yes/no option
  std::string value;
  bool on = false;
};

class StepWalker {
 public:
  // `memberGender` is read each time a step is reached, so a gender picked on step 1 of the
  // attribute editor already decides the skip later in the same pass.
  StepWalker(const WalkerSetup& setup, std::function<std::string()> memberGender);

  // The value each step starts from, by column; a missing column counts as "0".
  void setValues(std::map<std::string, std::string> values) { values_ = std::move(values); }
  const std::string& value(const std::string& column) const;

  // The lookup groups have arrived: the walk starts at step 1.
  void start(std::vector<std::string> groups);
  bool started() const { return started_; }

  int step() const { return step_; }
  int stepCount() const { return static_cast<int>(setup_.steps.size()); }
  int cursor() const { return cursor_; }
  bool onRangePage() const { return rangePage_; }
  bool rangePageShown() const { return rangePageShown_; }
  const StepSetup& currentStep() const { return setup_.steps[step_ - 1]; }
  // The options of the current step in order; empty for a lookup step whose group is missing.
  std::vector<StepOption> options() const;

  enum class Next { Ignored, Step, RangePage, Finish };
  Next next();

  // The member picked `value` on the current step: any earlier pick of the column is dropped
  // and this one appended. Returns the column.
  const std::string& pick(const std::string& value);
  const std::vector<statements::Assignment>& pending() const { return pending_; }

  // The pending picks followed, when the range page has been shown, by the range fields whose
  // text (in field order) is a non-empty run of digits.
  std::vector<statements::Assignment> assignments(const std::vector<std::string>& rangeTexts) const;
  // The search filter: pick conditions in step order, then the bounds, joined by " And ".
  std::string filter(const std::vector<std::string>& rangeTexts) const;

 private:
  void arrive(int step);

  const WalkerSetup& setup_;
  std::function<std::string()> memberGender_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> groups_;
  std::vector<statements::Assignment> pending_;
  bool started_ = false;
  int step_ = 1;
  int cursor_ = 0;
  bool rangePage_ = false;
  bool rangePageShown_ = false;
};

}  // namespace velk
