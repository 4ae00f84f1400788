// ChengYu: reads its idiom's state from the model.
#include "tz/ChengYu.h"

#include "tz/TZ_Crossword.h"

bool ChengYu::bCheckChengYuOK() const { return m_model.isSolved(m_index); }

bool ChengYu::isVer() const { return m_model.idiom(m_index).ver; }
