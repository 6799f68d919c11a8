#pragma once
// The widget operations the hot-fix screens call, offered through the hot-fix
// host's native methods (a part is passed as its scene object):
//   CardJumpOut: SetParts({amount, name, energy, picture, frame, glow, item,
//   itemAmount, card, chest [, fx]}), SetRewardsData({"type id amount", ...}),
//   ShowNext(), IsAnimationEnd(), RewardsLeft(), CurrentValue();
//   RadioButton: SetId(i), GetId(), IsSelected(), SetCheckMark(object);
//   RadioButtonGroup: SetDefaultIndex(i), AddValueChangeListener(f) (f gets
//   the clicked radio button's object);
//   TabGroupSelectedLine: SetLineWidth(w), ShowLine(i), ChangeLineIdx(i);
//   LabelNumberAnimation: SetParts(text, change), SetValue(v, animation), GetValue();
//   BattleGetItemView: SetParts(icon, amount, glow, fx, item, background),
//   ShowItem(icon, amount, showFlow, showFx);
//   SliderView: AddValueChangedListener(f) (f gets the value, 0 to 1);
//   Slider: SetValue(v), GetValue();
//   AudioManager: ChangeMusicVolume(v), ChangeEffectVolume(v) (played at and
//   stored in the settings), MusicVolume(), EffectVolume() (as stored);
//   AdventureTowerView: SetId(i), GetId(), SetAnimation(a), SetName(n),
//   SetNameLabel(meshText), ShowHead(show, head, frame),
//   ShowRewardCard(show, card, name);
//   RaceView: ShowRace(skeleton, skin), ShowLevelUp().

namespace ShellWidgetMethods {

// Adds the groups once per process (before the start scene opens the domain).
void Register();

} // namespace ShellWidgetMethods
