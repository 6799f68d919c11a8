#pragma once
// Forward declarations of the shell layer.

class BattleUI;
class GameResult;
class HeartBeat;
class PromptData;
class RewardItem;
class ScreenHost;
class TransitionManager;
struct PlayerInfo;
