// The member figure shared by the gender choice, the photo placeholders and the demo
// portraits: head and shoulders of simple shapes, in four styles.
#pragma once

#include <QColor>
#include <QPainter>
#include <string>

namespace velk::assets {

enum class FigureStyle { Neutral, Male, Female, Hijab };

struct FigureColours {
  QColor body, head, hair;
};

// "neutral", "male", "female" or "hijab"; false for anything else.
bool figureStyleFromArg(const std::string& arg, FigureStyle& out);

// The theme's colours for a style: blue for men, orange for women, slate otherwise.
FigureColours themeFigureColours(FigureStyle style);

// Optional touches that make demo portraits differ from one another.
struct FigureDetails {
  double headShift = 0;     // head moved sideways, in units
  double hairLength = 1.0;  // Female: 1 falls to the shoulders, 0 is a short bob
  bool beard = false;       // Male
  bool glasses = false;
};

// Draws the figure in a 100-unit square whose bottom edge is the base of the shoulders
// (the shoulders run a little past it, for clipping by the caller).
void drawFigure(QPainter& p, FigureStyle style, const FigureColours& c,
                const FigureDetails& details = {});

}  // namespace velk::assets
