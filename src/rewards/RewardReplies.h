#pragma once

#include <string>

#include "net/BaseRootObject.h"

namespace Quillora::RewardReplies {

// The common checks of a reward answer: a session that is over signs out (false); server
// errors are shown under `errorHeader` and their OK returns home (false). Otherwise the
// session's counters and advert switches are taken (true).
bool Accept(const Api::BaseRootObject& reply, const std::string& errorHeader);
// Only the session's counters and advert switches, whatever else the answer says.
void TakeSession(const Api::BaseRootObject& reply);
// Hides the root's loading panel.
void HideLoading();
void ShowLoading();

}  // namespace Quillora::RewardReplies
