#pragma once
// Puts the scene's HUD panel components on the battle canvas at the paths
// that carry them: the status panels ("LocalPlayerInfo" with its card zone
// and next-card view, "ReplayPlayerInfoLeft", "ReplayPlayerInfoRight"), the
// team strips ("pnlTroopInfo"), the score board and its rows ("pnlDetail"), the victory
// conditions ("txtVictory"), the respawn countdown ("RespawnTime") and the
// hero-death dialogue ("pnlDieDialogue"). A missing path is skipped; a
// component already there is kept. Main thread.

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

void AddBattleHudPanels(Engine::GameObject& canvas);

} // namespace HotFix_Common
