// Pictures finer than the panel's pixels and pictures as files: the picture
// at the device pixel ratio of the screen, and SavePicture, which writes
// PNG, SVG or PDF. The vector files are the same drawing, Paint run on a
// painter canvas over Qt's SVG generator or PDF writer.

#include "controls/graphpanel/graphpanel.h"

#include "platform/canvas_image.h"
#include "platform/canvas_painter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <stdexcept>

namespace {

// Qt's pictures and our SVG and PDF pages count 96 pixels to the inch, as
// the screen does at ratio 1.
constexpr double kPixelsPerInch = 96.0;
constexpr double kPixelsPerMetre = kPixelsPerInch / 0.0254;

std::runtime_error SaveError(const QString& path, const QString& why)
{
    return std::runtime_error(
        QStringLiteral("Cannot save the picture to \"%1\": %2").arg(path, why).toStdString());
}

// The picture as a file should describe it: its device pixels at 96 per
// inch times its ratio, so that it prints at the panel's size.
QImage WithFileResolution(const QImage& picture)
{
    QImage image = picture;
    const double ratio = picture.devicePixelRatio();
    image.setDotsPerMeterX(static_cast<int>(std::lround(kPixelsPerMetre * ratio)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(kPixelsPerMetre * ratio)));
    return image;
}

} // namespace

double GraphPanel::PictureRatio() const
{
    const double ratio = FDeviceRatio > 0 ? FDeviceRatio : devicePixelRatioF();
    // A picture has whole device pixels per panel pixel row only for sane
    // ratios; anything else is drawn at 1.
    return std::isfinite(ratio) && ratio > 1.0 && ratio <= 8.0 ? ratio : 1.0;
}

QImage GraphPanel::NewPicture() const
{
    const double ratio = PictureRatio();
    const QSize deviceSize(static_cast<int>(std::lround(std::max(Width(), 0) * ratio)),
        static_cast<int>(std::lround(std::max(Height(), 0) * ratio)));
    QImage image(deviceSize, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The picture's logical resolution stays the screen's 96 per inch: text
    // is sized by it in panel pixels, and the device pixel ratio then draws
    // those at device resolution. A resolution of ratio x 96 here would size
    // the text twice over (four times its size at ratio 2). Files say the
    // device resolution instead (WithFileResolution).
    image.setDotsPerMeterX(static_cast<int>(std::lround(kPixelsPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(kPixelsPerMetre)));
    if (!image.isNull())
        image.fill(QColor(qv::GetRValue(FColor), qv::GetGValue(FColor), qv::GetBValue(FColor)));
    return image;
}

void GraphPanel::AdoptPicture(QImage picture)
{
    FPicture = std::move(picture);
    // The panel's own canvas follows the picture: the exact-pixel canvas at
    // ratio 1, the painter canvas above it. A canvas set by a test, or the
    // export canvas of a SavePicture in progress, stays.
    if (FCanvas.get() != FPictureCanvas)
        return;
    const bool fine = FPicture.devicePixelRatio() > 1.0;
    if (fine == FPictureCanvasFine)
        return;
    std::unique_ptr<qv::Canvas> canvas;
    if (fine)
        canvas = std::make_unique<qv::PainterCanvas>(&FPicture);
    else
        canvas = std::make_unique<qv::ImageCanvas>(&FPicture);
    canvas->SetFont(font());
    FPictureCanvas = canvas.get();
    FPictureCanvasFine = fine;
    FCanvas = std::move(canvas);
}

void GraphPanel::SavePicture(const QString& path)
{
    const QString kind = QFileInfo(path).suffix().toLower();
    if (kind != QLatin1String("png") && kind != QLatin1String("svg") && kind != QLatin1String("pdf"))
        throw SaveError(path, QStringLiteral("the name must end in .png, .svg or .pdf"));

    // Written beside the target and renamed over it when complete, so a
    // failure leaves no half-written file (and an existing one as it was).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SaveError(path, file.errorString());

    if (kind == QLatin1String("png")) {
        EnsurePictureSize();
        QImageWriter writer(&file, "png");
        if (!writer.write(WithFileResolution(FPicture)))
            throw SaveError(path, writer.errorString());
    } else if (kind == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(Width(), Height()));
        svg.setViewBox(QRect(0, 0, Width(), Height()));
        svg.setResolution(static_cast<int>(kPixelsPerInch));
        svg.setTitle(FCaption.isEmpty() ? QStringLiteral("Graph") : FCaption);
        QPainter painter;
        if (!painter.begin(&svg))
            throw SaveError(path, QStringLiteral("the SVG drawing could not be started"));
        PaintOn(painter);
        painter.end();
    } else {
        QPdfWriter pdf(&file);
        pdf.setResolution(static_cast<int>(kPixelsPerInch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(QPageSize(QSizeF(Width() * 72.0 / kPixelsPerInch, Height() * 72.0 / kPixelsPerInch),
            QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setTitle(FCaption.isEmpty() ? QStringLiteral("Graph") : FCaption);
        pdf.setCreator(QStringLiteral("Quorvane"));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw SaveError(path, QStringLiteral("the PDF drawing could not be started"));
        PaintOn(painter);
        painter.end();
    }
    if (file.error() != QFileDevice::NoError)
        throw SaveError(path, file.errorString());
    if (!file.commit())
        throw SaveError(path, file.errorString());
}

void GraphPanel::SavePicture(const QString& path, int width, int height, double scale)
{
    constexpr int kMaxSide = 16384;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        throw SaveError(path, QStringLiteral("the size must be from 1 x 1 to 16384 x 16384 pixels"));
    if (!(scale >= 1.0 && scale <= 8.0))
        throw SaveError(path, QStringLiteral("the scale must be from 1 to 8"));
    if (width * scale > 32767 || height * scale > 32767)
        throw SaveError(path, QStringLiteral("the picture would be larger than 32767 pixels a side"));

    // Drawn at that size and ratio into a picture of its own; the screen's
    // picture, ratio and layout come back afterwards.
    const QSize savedSize = FRenderSize;
    const double savedRatio = FDeviceRatio;
    const bool savedNoPaint = FNoPaint;
    QImage saved = FPicture;
    auto restore = [&] {
        FRenderSize = savedSize;
        FDeviceRatio = savedRatio;
        FNoPaint = savedNoPaint;
        AdoptPicture(std::move(saved));
        if (!FNoPaint)
            Paint();
    };
    FRenderSize = QSize(width, height);
    FDeviceRatio = scale;
    FNoPaint = false;
    try {
        Paint();
        SavePicture(path);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void GraphPanel::PaintOn(QPainter& painter)
{
    // Paint draws through Canvas(); for the length of one paint that is a
    // painter canvas on the file's device, then the picture's canvas again.
    std::unique_ptr<qv::Canvas> saved = std::move(FCanvas);
    FCanvas = std::make_unique<qv::PainterCanvas>(&painter);
    try {
        Paint();
    } catch (...) {
        FCanvas = std::move(saved);
        throw;
    }
    FCanvas = std::move(saved);
}
