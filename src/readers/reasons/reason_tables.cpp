/*
 * Gathers the reason tables into one list, for code that goes through them all instead of naming
 * one.
 */
#include "readers/reasons/reason_tables.hpp"

namespace cobranca::readers {

const std::vector<const ReasonTable*>& allReasonTables() {
  // Built on the first call and kept. It holds pointers, not copies, and a table declared in the
  // header is in it only if added here.
  static const std::vector<const ReasonTable*> all = {
      &bradescoReasons(),   &brasilReasons(),    &abcReasons(),      &sofisaReasons(),         &banestesReasons(),
      &rendimentoReasons(), &daycovalReasons(),  &fibra3Reasons(),   &fibraReasons(),          &itauReasons(),
      &votorantimReasons(), &citibankReasons(),  &voiterReasons(),   &creditPartnersReasons(), &factoringReasons(),
      &paulistaReasons(),   &sicrediReasons(),   &pineReasons(),     &unibancoReasons(),       &nordesteReasons(),
      &ruralReasons(),      &indusvalReasons(),  &caixaReasons(),    &hsbcReasons(),           &safraReasons(),
      &bicReasons(),        &koboldReasons(),    &trendReasons(),
  };
  return all;
}

}  // namespace cobranca::readers
