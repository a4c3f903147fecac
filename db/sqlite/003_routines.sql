-- The ERP's finance routines on SQLite are C++ functions the library
-- registers on each connection (src/session/finance_routines.cpp); nothing
-- to create here. This file keeps the schema versions of both engines
-- aligned with db/postgresql/003_routines.sql.
SELECT 1;
