// The command line's quick start: a rule table read straight from a rule file's text, without
// building the rule set's property objects.
//
// The quick reader understands only rule files as the writer saves them (full format, the
// writer's indentation and order, ASCII text, either edition of the rule language, optional
// fields only when set) that the full load (RuleFileCheck.h, LoadRuleFile) reads without a
// single problem, warnings included. Whatever else it meets (a property it does not know, a
// comment, another spelling or order, a value the full load would report, bytes beyond ASCII)
// makes it give up, and the caller loads the file fully: so errors, their messages and their
// lines are always the full load's. Where it succeeds its table equals
// tRuleTable(LoadRuleFile(...).RuleSet) field by field (tests/rules/ruletableread_test.cpp).
#pragma once

#include <memory>
#include <string_view>

#include "platform/Strings.h"
#include "rules/RuleTable.h"

/// The table of the rule file whose bytes are given; none when the quick reader gives up.
/// fileName is the path the bytes were read from, as the full load would be given it: the
/// table's FileName, which a run's errors name with the rule's line.
std::unique_ptr<tRuleTable> ReadRuleTable(std::string_view bytes, const String& fileName = {});
