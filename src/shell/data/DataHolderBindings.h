#pragma once
// The data holders of the hot-fix screens as native classes of the hot-fix
// side (NativeClass.h), with the player cards that read them:
//   RewardItem.New() / RewardItem.New("type id amount"): url, id, type,
//     Amount, name, desc, frame, icon (nil while unset); an unknown card is
//     a script error naming its id;
//   PlayerInfo.New(): PlayerId, NickName, Avatar, Frame, ArenaLadder,
//     ArenaLevel, Adventure, Win, KillTimes, DieTimes, DestroyTowerTimes;
//   GameResult.New(): Scores (reading gives copies of the rows, writing a
//     list of PlayerInfo replaces them), AddScore(info) (a copy), Count();
//   PromptData.Instance(): the one record; url, text, bUpdate, point
//     ({x, y, z}, read-only), setData({x, y, z}, text, url);
//   LoadingProgressView.New(card): Show(info), ShowProgress(percent);
//   LogResultView.New(card): Show(info, result).
// Install() has the start scene register them with the one-time
// registrations of the hot-fix host. Main thread.

class LuaInterpreterDomain;

namespace DataHolderBindings {

void Register(LuaInterpreterDomain& domain);
// Adds Register to the start scene's registrations (StartAppUI::AddRegistration).
void Install();

} // namespace DataHolderBindings
