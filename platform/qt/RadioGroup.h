// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace platform {

// A framed column of radio buttons with an item index: -1 when none is selected, else the
// number of the selected item. Setting a larger index than the last item selects the last
// item; setting one below -1 selects none.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QStringList& items, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return int(buttons_.size()); }
    QRadioButton* item(int index) const { return buttons_.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeItems();

    QButtonGroup group_;
    QList<QRadioButton*> buttons_;
};

} // namespace platform
