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
//   ShowItem(icon, amount, showFlow, showFx).

namespace ShellWidgetMethods {

// Adds the groups once per process (before the start scene opens the domain).
void Register();

} // namespace ShellWidgetMethods
