#pragma once

#include <QString>

#include <algorithm>

/// Text widths that cannot overflow. Qt adds the advances of a text's letters up in a 32-bit
/// fixed-point number (26.6), which wraps past 2^25 device pixels — some two hundred thousand letters
/// at print resolution — and then gives a negative width, as if the text took no room.
namespace AnchoTexto {

/// The advance of `text` in `metrics` (a QFontMetricsF, or any type with its horizontalAdvance), in
/// the metrics' units, summed as a double over pieces short enough for Qt's sum. A text of one piece
/// measures exactly as Qt measures it; a surrogate pair is never cut.
template <class Metrics>
double sinDesborde(const Metrics& metrics, const QString& text)
{
    constexpr qsizetype Trozo = 4096;
    if (text.size() <= Trozo)
        return metrics.horizontalAdvance(text);
    double total = 0;
    qsizetype desde = 0;
    while (desde < text.size()) {
        qsizetype largo = std::min(Trozo, text.size() - desde);
        if (desde + largo < text.size() && text.at(desde + largo).isLowSurrogate())
            --largo;
        total += metrics.horizontalAdvance(text.mid(desde, largo));
        desde += largo;
    }
    return total;
}

} // namespace AnchoTexto
