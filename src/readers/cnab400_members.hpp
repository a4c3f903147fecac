#pragma once
// The CNAB 400 reader family: each member is a ReaderDef, grouped by the
// bank whose layout it follows. What every member shares (the occurrence at
// 109–110, the movement date at 111–116, the record's sequence at 395–400)
// is added by cnab400() unless the member cuts that column itself.
#include <vector>

#include "readers/reader_def.hpp"
#include "readers/reasons/reason_tables.hpp"

namespace cobranca::readers {

std::vector<Cut> cnab400(std::vector<Cut> own);

// Credit date rules that recur.
constexpr CreditRule creditAt(int from, int to) { return {CreditRule::Kind::field, from, to - from + 1}; }
constexpr CreditRule creditOrMovementWhenCaucionada(int from, int to) {
  return {CreditRule::Kind::field, from, to - from + 1, true};
}
constexpr CreditRule creditOrHeader(int from, int to) {
  return {CreditRule::Kind::field, from, to - from + 1, true, false, true};
}
constexpr CreditRule creditIsMovement() { return {CreditRule::Kind::movementDate}; }

// Where a member cuts its reason codes, and the table it names.
inline ReasonRule reasonPairs(int from, int to, const ReasonTable& t) {
  return {ReasonRule::Kind::pairs, from, to - from + 1, 2, &t};
}
inline ReasonRule reasonCode(int from, int to, const ReasonTable& t) {
  return {ReasonRule::Kind::oneCode, from, to - from + 1, to - from + 1, &t};
}
inline ReasonRule occurrenceAsCode(const ReasonTable& t) { return {ReasonRule::Kind::occurrenceCode, 0, 0, 2, &t}; }
inline ReasonRule middleOfField(int from, int to, const ReasonTable& t) {
  return {ReasonRule::Kind::middleOfField, from, to - from + 1, 2, &t};
}
inline ReasonRule reasonFlags(int from, int to, const ReasonTable& t) {
  return {ReasonRule::Kind::flags, from, to - from + 1, 2, &t};
}
inline ReasonRule numberedReasonFlags(int from, int to, const ReasonTable& t) {
  return {ReasonRule::Kind::numberedFlags, from, to - from + 1, 2, &t};
}

const std::vector<ReaderDef>& bradescoFamily();
const std::vector<ReaderDef>& brasilFamily();
const std::vector<ReaderDef>& itauFamily();
const std::vector<ReaderDef>& caixaSicrediFamily();
const std::vector<ReaderDef>& otherCnab400Members();

}  // namespace cobranca::readers
