// Every routine the asset list can name in draw=. An image routine returns the finished
// picture at the entry's size (its @<n>x copies come through the same routine with the
// size multiplied); a null image means the routine cannot draw that arg.
#pragma once

#include <QImage>
#include <QString>

#include "tools/assets/asset_list.h"
#include "tools/assets/gen/canvas.h"

namespace velk::assets {

QImage drawIcon(const AssetEntry& e, GenContext& ctx);
QImage drawPointer(const AssetEntry& e, GenContext& ctx);

QImage drawSpinner(const AssetEntry& e, GenContext& ctx);
QImage drawCheckbox(const AssetEntry& e, GenContext& ctx);
QImage drawRadio(const AssetEntry& e, GenContext& ctx);
QImage drawPlate(const AssetEntry& e, GenContext& ctx);
QImage drawTail(const AssetEntry& e, GenContext& ctx);
QImage drawVip(const AssetEntry& e, GenContext& ctx);
QImage drawOverlay(const AssetEntry& e, GenContext& ctx);
QImage drawSidePanel(const AssetEntry& e, GenContext& ctx);

QImage drawLogo(const AssetEntry& e, GenContext& ctx);
QImage drawWordmark(const AssetEntry& e, GenContext& ctx);
QImage drawGender(const AssetEntry& e, GenContext& ctx);
QImage drawPlaceholder(const AssetEntry& e, GenContext& ctx);

QImage drawEmote(const AssetEntry& e, GenContext& ctx);
QImage drawEmoteThumb(const AssetEntry& e, GenContext& ctx);
QImage drawFlag(const AssetEntry& e, GenContext& ctx);
QImage drawMember(const AssetEntry& e, GenContext& ctx);

// Synthesises the sound named by e.arg into outFile with sox (and lame for .mp3).
// Returns false with error set when the recipe is unknown or a tool fails.
bool makeSound(const AssetEntry& e, const QString& outFile, QString& error);

// Copies the installed font file of the family and style in e.arg ("Noto_Sans_Arabic:bold")
// into outFile. Returns false with error set when that family is not installed.
bool copyFont(const AssetEntry& e, const QString& outFile, QString& error);

}  // namespace velk::assets
