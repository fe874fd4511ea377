// The contact sheet: one picture of every generated icon, button, placeholder, logo and
// emote thumbnail at its base size (no @<n>x copies, no emote sheets, no full-screen
// overlay) plus a handful of flags and demo portraits, each labelled with its path, for
// judging at a glance whether they read as one family.
#pragma once

#include <QString>

namespace velk::assets {

// Writes <assetDir>/contact-sheet.png and returns its path; "" with error set when the
// folder holds no images or the sheet cannot be written.
QString writeContactSheet(const QString& assetDir, QString& error);

}  // namespace velk::assets
