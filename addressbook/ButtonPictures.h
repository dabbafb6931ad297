// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace addressbook {

// The pictures of the address pages' font buttons, drawn rather than loaded.
QIcon colorPicture();
QIcon boldPicture();
QIcon italicPicture();

} // namespace addressbook
