/* libcobranca-desktop.so: the library with the desktop windows built in.
 * It carries every export of cobranca.h and this one more. A host that
 * calls it before Ex_F_ArquivoRemessa gets the batch list, its detail and
 * every message as desktop windows (Qt 6); the modal call runs their
 * message loop inside the call. */
#ifndef COBRANCA_DESKTOP_H
#define COBRANCA_DESKTOP_H

#include "cobranca/cobranca.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Installs the desktop windows as the library's UI, starting the toolkit
 * when the host has not (a display, or QT_QPA_PLATFORM, is needed).
 * Returns 0, or 1 with cobranca_last_error() when it cannot. */
COBRANCA_API int cobranca_use_desktop_ui(void);

#ifdef __cplusplus
}
#endif

#endif
