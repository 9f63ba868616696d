/*
 * Chooses the byte table for incoming and outgoing text from the session's flags; KoiWinXlat is
 * tested first, and with no flag set the identity table applies.
 */
#include "terminal/char_translation.h"

namespace zelbar {

const ByteTable& incoming_translation(const SessionConfig& config) {
  if (config.KoiWinXlat) return kKoi8uToWin1251;
  if (config.Xlat88592) return kIso88592ToWin1250;
  if (config.Xlat88592CP852) return kIso88592ToCp852;
  return kIdentityBytes;
}

const ByteTable& outgoing_translation(const SessionConfig& config) {
  if (config.KoiWinXlat) return kWin1251ToKoi8u;
  if (config.Xlat88592 || config.Xlat88592CP852) return kWin1250ToIso88592;
  return kIdentityBytes;
}

}  // namespace zelbar
