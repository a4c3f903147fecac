#pragma once
// The banks' reason tables. A reader names the one it uses (in its
// definition, cnab400_*.cpp); readers named together share one table.
#include <vector>

#include "readers/reasons.hpp"

namespace cobranca::readers {

// Texts that depend on the occurrence (by_occurrence.cpp).
const ReasonTable& bradescoReasons();
const ReasonTable& brasilReasons();
const ReasonTable& abcReasons();
const ReasonTable& sofisaReasons();
const ReasonTable& banestesReasons();
const ReasonTable& rendimentoReasons();
const ReasonTable& daycovalReasons();
const ReasonTable& fibra3Reasons();
const ReasonTable& fibraReasons();
const ReasonTable& itauReasons();
const ReasonTable& votorantimReasons();
const ReasonTable& citibankReasons();
const ReasonTable& voiterReasons();
const ReasonTable& creditPartnersReasons();
const ReasonTable& factoringReasons();
const ReasonTable& paulistaReasons();

// Texts for every occurrence, flag fields and single codes (every_occurrence.cpp).
const ReasonTable& sicrediReasons();
const ReasonTable& pineReasons();
const ReasonTable& unibancoReasons();
const ReasonTable& nordesteReasons();
const ReasonTable& ruralReasons();
const ReasonTable& indusvalReasons();
const ReasonTable& caixaReasons();
const ReasonTable& hsbcReasons();
const ReasonTable& safraReasons();
const ReasonTable& bicReasons();
const ReasonTable& koboldReasons();
const ReasonTable& trendReasons();

// Every table, in the order above.
const std::vector<const ReasonTable*>& allReasonTables();

}  // namespace cobranca::readers
