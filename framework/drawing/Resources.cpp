// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include <QtGlobal>

// The pictures are built into the program; a static library has to ask for them.
void InitBuiltInPictures() {
    Q_INIT_RESOURCE(assets);
}
