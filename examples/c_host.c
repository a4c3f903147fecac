/* An ERP host in miniature: loads libcobranca.so with dlopen, connects with
 * a login text, selects a company and resolves exports by name.
 *
 *   c_host LIBRARY SERVER [COMPANY] [EXPORT ...]
 *
 * Exit status: 0 when everything asked for worked; 2 when the login failed
 * (the library's message is printed); 3 when an export did not resolve. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "cobranca/cobranca.h"

#define RESOLVE(handle, name) ((name##_fn)dlsym(handle, #name))

typedef int (*DBSyncXE_fn)(const char*);
typedef int (*SetEmpresa_fn)(double);
typedef void (*LibExit_fn)(void);
typedef const char* (*cobranca_last_error_fn)(void);

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s LIBRARY SERVER [COMPANY] [EXPORT ...]\n", argv[0]);
    return 64;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  DBSyncXE_fn db_sync = RESOLVE(lib, DBSyncXE);
  SetEmpresa_fn set_empresa = RESOLVE(lib, SetEmpresa);
  LibExit_fn lib_exit = RESOLVE(lib, LibExit);
  cobranca_last_error_fn last_error = RESOLVE(lib, cobranca_last_error);
  if (!db_sync || !set_empresa || !lib_exit || !last_error) {
    fprintf(stderr, "missing entry points\n");
    return 1;
  }

  char login[2048];
  snprintf(login, sizeof login, "server name=%s\r\nUSER NAME=\r\nPassword=\r\nDEFAULT COMPANY=%s\r\n", argv[2],
           argc > 3 ? argv[3] : "1");
  if (db_sync(login) != 0) {
    printf("login failed: %s\n", last_error());
    lib_exit();
    dlclose(lib);
    return 2;
  }
  printf("connected\n");
  if (argc > 3 && set_empresa(atof(argv[3])) != 0) {
    printf("SetEmpresa failed: %s\n", last_error());
    return 2;
  }
  int status = 0;
  for (int i = 4; i < argc; ++i) {
    void* entry = dlsym(lib, argv[i]);
    printf("%s: %s\n", argv[i], entry ? "found" : "missing");
    if (!entry) status = 3;
  }
  lib_exit();
  dlclose(lib);
  return status;
}
