/* cobranca: bank collection (remittance files, return files, online boleto
 * registration) for an ERP host. Plain C ABI.
 *
 * Order of calls: DBSyncXE (connect) -> SetEmpresa (optional) ->
 * Ex_F_ArquivoRemessa / readers, any number of times -> LibExit.
 *
 * Functions that can fail return 0 on success and non-zero on failure; the
 * failure's message (the database's or the library's own) is then readable
 * through cobranca_last_error() until the next call on the same thread. */
#ifndef COBRANCA_COBRANCA_H
#define COBRANCA_COBRANCA_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define COBRANCA_API __attribute__((visibility("default")))
#else
#define COBRANCA_API
#endif

/* Connects the session. `login` holds NAME=VALUE lines separated by CR, LF or
 * CR LF: "SERVER NAME" (a path or sqlite:PATH for the embedded database, a
 * postgresql:// URL for the server; empty = the default embedded database),
 * "USER NAME", "PASSWORD", "DEFAULT COMPANY". Names are matched without
 * regard to case. */
COBRANCA_API int DBSyncXE(const char* login);

/* Selects the working company of the open session. */
COBRANCA_API int SetEmpresa(double empresa);

/* Opens the remittance-batch screen; with `modal` non-zero it runs until the
 * screen closes, after checking that the server clock is within three hours
 * of the local one. */
COBRANCA_API int Ex_F_ArquivoRemessa(int modal);

/* Releases the session and everything the library holds. */
COBRANCA_API void LibExit(void);

/* The message of the last failure on this thread ("" when none). */
COBRANCA_API const char* cobranca_last_error(void);

/* What the library asks of a person, answered by the host. */
enum cobranca_message_kind {
  COBRANCA_ALERTA = 0,
  COBRANCA_ERRO = 1,
  COBRANCA_CONFIRMACAO = 2,
  COBRANCA_INFORMACAO = 3
};
enum cobranca_buttons { COBRANCA_OK = 0, COBRANCA_YES_NO = 1, COBRANCA_OK_CANCEL = 2, COBRANCA_YES_NO_CANCEL = 3 };
enum cobranca_answer { COBRANCA_ANSWER_OK = 0, COBRANCA_ANSWER_YES = 1, COBRANCA_ANSWER_NO = 2, COBRANCA_ANSWER_CANCEL = 3 };

typedef struct cobranca_ui {
  void* context;
  /* Shows a message (texts in UTF-8) and returns a cobranca_answer. */
  int (*message)(void* context, int kind, const char* caption, const char* text, int buttons);
  /* Asks for a file to save to; writes the chosen path (UTF-8, zero-ended)
   * into `path` and returns 1, or returns 0 when the person cancels. */
  int (*choose_save_file)(void* context, const char* title, const char* default_name, const char* folder,
                          const char* filter, char* path, size_t path_size);
} cobranca_ui;

/* Registers the host's UI (copied); NULL restores the default: messages to
 * stderr, confirmations answered no, save dialogs cancelled. */
COBRANCA_API void cobranca_set_ui(const cobranca_ui* ui);

/* Writers and readers take the address of a variable that holds the
 * screen reference, as the host's screens pass it. */
typedef void (*cobranca_entry)(void* screen_ref);

/* Resolves a writer ("ex_gera_remessa_cobranca_...") or reader
 * ("ex_importa_retorno_cobranca_...") among the library's exports by name;
 * NULL when there is none. */
COBRANCA_API cobranca_entry cobranca_find_export(const char* name);

/* Number of registered writer and reader names, and the i-th of them. */
COBRANCA_API int cobranca_export_count(void);
COBRANCA_API const char* cobranca_export_name(int index);

/* ---- Return import: the screen a reader fills --------------------------
 * A reader export ("ex_importa_retorno_...") takes the address of a
 * variable that holds a pointer to this table. The host keeps the return
 * rows (and, if it has one, the dataset of import errors); the reader appends
 * one row per detail record, sets its fields by name and posts it, or
 * cancels it when the record fails. Callbacks return 0 on success; a NULL
 * callback is a dataset the host does not keep. Texts are UTF-8. */
enum cobranca_return_dataset {
  COBRANCA_DS_RETORNO = 0, /* return rows (cdsRetorno) */
  COBRANCA_DS_ERROS = 1    /* import errors (cdsErros): ID_LOG_RETORNO_ERRO, ID_LOG_RETORNO, LINHA, MENSAGEM */
};
enum cobranca_value_type { COBRANCA_NULL = 0, COBRANCA_NUMBER = 1, COBRANCA_TEXT = 2, COBRANCA_DATE = 3 };

typedef struct cobranca_value {
  int type;            /* cobranca_value_type */
  double number;       /* COBRANCA_NUMBER */
  const char* text;    /* COBRANCA_TEXT, zero-ended, valid during the call */
  int year, month, day; /* COBRANCA_DATE */
} cobranca_value;

typedef struct cobranca_return_screen {
  void* context;
  int (*append)(void* context, int dataset);
  int (*edit)(void* context, int dataset); /* the current row, to add a second segment */
  int (*set_field)(void* context, int dataset, const char* field, const cobranca_value* value);
  int (*post)(void* context, int dataset);
  void (*cancel)(void* context, int dataset);
  /* The import progress bar: position and maximum (the file's line count). */
  void (*progress)(void* context, long position, long maximum);
  const char* file_path; /* the return file chosen */
  int layout;            /* 0 "CNAB240 Febraban", 1 "CNAB 400", 2 "CNAB 444", 3 "CNAB240 Autbank" */
  double bank_code;      /* the bank of the import */
  double account_key;    /* the account chosen for the import */
  double log_id;         /* the import log's current ID_LOG_RETORNO (0 = none) */
  double batch_bank;     /* the current return batch's CODIGO_BANCO */
  double batch_account;  /* the current return batch's SEQUENCIAL_CONTA_CORRENTE (0 = none) */
} cobranca_return_screen;

#ifdef __cplusplus
}
#endif

#endif
