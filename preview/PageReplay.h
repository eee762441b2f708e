#pragma once

#include <QPointF>

class PageResources;
class PreviewPage;
class QPainter;

// The one way a page reaches a device: draws every operation of the page with the painter, at
// `pxPerMm` device pixels to the millimetre, the printable area's top left corner at `origin` (device
// pixels). The viewer, the PDF writer and the printer all call it, so each shows the same page. Text
// is drawn as glyph runs placed by the measured advances (TextMetrics): the line ends where the
// document measured it on every device.
void ReplayPage(const PreviewPage& page, const PageResources& resources, QPainter& painter, double pxPerMm,
                QPointF origin);
