#include <QtGlobal>

// The pictures are built into the program; a static library has to ask for them.
void InitBuiltInPictures() {
#ifdef QUORVEL_HAVE_ASSETS
    Q_INIT_RESOURCE(assets);
#endif
}
