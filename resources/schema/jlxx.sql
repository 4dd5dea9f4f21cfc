-- jlxx.mdb: Internal letters and replies.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

CREATE TABLE "发信记录" (
    "发信人" TEXT,
    "收信人" TEXT,
    "信件类别" TEXT,
    "发信时间" DATETIME,
    "信件标题" TEXT,
    "信件内容" TEXT,
    "是否新信件" BOOLEAN
);
CREATE INDEX "ix_发信记录_收信人" ON "发信记录" ("收信人");

CREATE TABLE "回信记录" (
    "收信人" TEXT,
    "回信人" TEXT,
    "回信时间" DATETIME,
    "信件标题" TEXT,
    "回信内容" TEXT,
    "是否新回信" BOOLEAN
);
CREATE INDEX "ix_回信记录_收信人" ON "回信记录" ("收信人");
CREATE INDEX "ix_回信记录_回信人" ON "回信记录" ("回信人");
