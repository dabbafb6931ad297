// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/LazyIcon.h"

#include <QIconEngine>
#include <QPixmap>

#include <memory>
#include <optional>

namespace platform {

namespace {

// The icon to be made, made once for the engine and all its copies.
class IconMaker {
public:
    explicit IconMaker(std::function<QIcon()> make)
        : make_(std::move(make))
    {
    }

    const QIcon& icon()
    {
        if (!made_)
            made_ = make_();
        return *made_;
    }

private:
    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

// Hands every question over to the made icon, Qt's own for the pictures made.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::shared_ptr<IconMaker> maker)
        : maker_(std::move(maker))
    {
    }

    QIconEngine* clone() const override { return new LazyIconEngine(maker_); }
    QString key() const override { return QStringLiteral("PostwainLazyIcon"); }
    // Asked by every window that is given the icon, shown or not.
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon& icon() { return maker_->icon(); }

    std::shared_ptr<IconMaker> maker_;
};

} // namespace

QIcon lazyIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::make_shared<IconMaker>(std::move(make))));
}

} // namespace platform
