// The white line glyphs of the icon family, each drawn in the 100 x 100 design box over
// a coloured disc (see icons.cpp). `ink` is the disc colour, for cut-outs inside a glyph.
#pragma once

#include <QColor>
#include <QPainter>
#include <map>
#include <string>

namespace velk::assets {

using GlyphFn = void (*)(QPainter& p, const QColor& ink);

// Navigation, lists and editing: back, menu, search, refresh, reload, ok, cancel, edit,
// selected, tap, share, settings, signout, delete, block, spam, noconn, web, language.
void addNavigationGlyphs(std::map<std::string, GlyphFn>& out);

// People and talk: profile, profilecard, male, female, neutral, favourites, favadd,
// favremove, liked, viewed, reported, mail, new, phone, contact, emote, send, record,
// stop, play, camera, gallery, gps, speaker.
void addPeopleGlyphs(std::map<std::string, GlyphFn>& out);

}  // namespace velk::assets
