#pragma once

#include <QColor>
#include <QWidget>

// Forms are described in design pixels at 96 pixels per inch.
int Scaled(int designPixels);
void SetBounds(QWidget* control, int left, int top, int width, int height);
// The control's place in its form's tab order (0 first).
void SetTabOrder(QWidget* control, int order);
int TabOrderOf(const QWidget* control);

// Where a window whose outer rectangle is `frame` goes so that all of it is on the screen's
// `available` area: moved in, and shrunk only where it is larger than the area. A window that
// fits keeps its place.
QRect FitInto(const QRect& frame, const QRect& available);

// The text colour that stays readable on a fixed background: the classic window text (black) on
// a light one, white on a dark one, whatever the theme's text colour.
QColor TextColourOn(const QColor& background);

// A picture's colour on a ground of the theme: the colour itself where it stands out from the
// ground by `ratio` or more (of relative luminance, as the web's contrast guidelines measure it),
// else the same hue darkened on a light ground or lightened on a dark one until it does.
QColor InkOn(const QColor& ink, const QColor& ground, double ratio);
