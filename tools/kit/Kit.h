#pragma once
// The placeholder kit: the generated part of the content set, made from the
// small text sources below data/kit and laid over data/ by the pack step.
//
//   data/kit/<folder>/*.icons    icons (KitIcons.h) -> bundles/<folder>/<name>.png,
//                                or the folders its "into" line names
//   data/kit/<folder>/*.outline  canvas templates (KitCanvas.h)
//                                -> bundles/<folder>/<name>.template
//   data/kit/<folder>/*.objects  object templates (KitObjects.h)
//                                -> bundles/<folder>/<name>.template
//   data/kit/**/*.figures        unit figures (KitFigures.h), made into
//                                skeletons by data/kit/units/skins.txt
//                                -> bundles/<folder>/<name>_SkeletonData.json
//                                   and <name>.png; in a one-file folder
//                                   (Res/...) <name>.skel.bytes and
//                                   <name>_Atlas.asset
//   data/kit/<folder>/*.sounds   short sounds (KitSounds.h)
//                                -> bundles/<folder>/<name>.wav, or the
//                                   folders its "into" line names
//   data/kit/maps.txt            the battle maps (KitMaps.h): their level
//                                templates, completed, in place of data/'s
//
// A folder named "Res/..." is one of the one-file folders the pack step
// makes a bundle of each file of; it is written as it is, not below bundles/.
// Icons are read first: a canvas's buttons name icons of any .icons file.

#include <string>

namespace Kit {

struct Made {
    int files = 0;
};

// Writes the kit from `dataDir` into `outDir` (emptied first; it may not
// overlap `dataDir`). False with `error` naming the source file and line,
// or the file that could not be read or written; links below data/kit are
// refused.
[[nodiscard]] bool Generate(const std::string& dataDir, const std::string& outDir, Made& made, std::string& error);

} // namespace Kit
