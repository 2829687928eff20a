-- The school server: examinees, exam scores, answer records and favourites,
-- with the rights enforced by the server itself.
--
-- Run by a PostgreSQL superuser, connected to the school's database:
--   sudo -u postgres psql -v ON_ERROR_STOP=1 -d trainer -f tools/school/schema.sql
-- Running it again is harmless: it creates what is missing and states the
-- grants, policies and functions afresh. Everything runs in one transaction.
--
-- Roles
--   trainer_owner     owns the schema, tables and functions; never logs in
--   trainer_admin     the administrators' group
--   trainer_examinee  every examinee's group (administrators are examinees too)
--   examinee_<hash>   one LOGIN role per examinee, password SCRAM-SHA-256,
--                     named after the examinee's name (trainer.role_name_for)
--
-- Rights
--   An examinee reads their own tb_user row, reads and adds their own scores
--   and answers, and reads, adds and removes their own favourites; nothing
--   else, and never anyone else's rows (row-level security).
--   Scores are never changed; only administrators delete them.
--   Examinees are created, changed and deleted only through the functions
--   below, which only administrators may execute.

\set ON_ERROR_STOP on
SET client_min_messages = warning;
BEGIN;

DO $$
BEGIN
    IF current_setting('server_encoding') <> 'UTF8' THEN
        RAISE EXCEPTION 'the school database must use the UTF8 encoding, not %', current_setting('server_encoding');
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'trainer_owner') THEN
        CREATE ROLE trainer_owner NOLOGIN CREATEROLE;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'trainer_admin') THEN
        CREATE ROLE trainer_admin NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'trainer_examinee') THEN
        CREATE ROLE trainer_examinee NOLOGIN;
    END IF;
    -- Only the two groups may connect to this database, and nobody may
    -- create temporary objects in it.
    EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO trainer_examinee, trainer_admin', current_database());
    -- The administrator's score list of a whole school (100,000 rows and
    -- more) is sorted in memory rather than on disk.
    EXECUTE format('ALTER DATABASE %I SET work_mem = %L', current_database(), '32MB');
END
$$;

ALTER ROLE trainer_owner NOLOGIN CREATEROLE;
ALTER ROLE trainer_admin NOLOGIN;
ALTER ROLE trainer_examinee NOLOGIN;
-- The owner hands out membership of the examinees' group when it creates an
-- account (needed from PostgreSQL 16 on, harmless before).
GRANT trainer_examinee TO trainer_owner WITH ADMIN OPTION;

CREATE SCHEMA IF NOT EXISTS trainer AUTHORIZATION trainer_owner;
ALTER SCHEMA trainer OWNER TO trainer_owner;
REVOKE ALL ON SCHEMA trainer FROM PUBLIC;
GRANT USAGE ON SCHEMA trainer TO trainer_examinee, trainer_admin;

-- From here on everything is created as, and owned by, trainer_owner.
SET ROLE trainer_owner;
SET search_path = pg_catalog;

CREATE TABLE IF NOT EXISTS trainer.tb_user (
    id        bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    RoleName  text NOT NULL UNIQUE,
    RealName  text NOT NULL,
    IDNumber  text NOT NULL DEFAULT '',
    Status    integer NOT NULL DEFAULT 1,
    LoginTime timestamptz
);
-- Names are unique once compatibility forms and letter case are folded.
CREATE UNIQUE INDEX IF NOT EXISTS tb_user_name_key ON trainer.tb_user (lower(normalize(RealName, NFKC)));

CREATE TABLE IF NOT EXISTS trainer.tb_score (
    id           bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    PaperKey     uuid NOT NULL UNIQUE,
    UserID       bigint NOT NULL REFERENCES trainer.tb_user (id) ON DELETE CASCADE,
    Car          integer NOT NULL CHECK (Car BETWEEN 1 AND 7),
    Score        integer NOT NULL CHECK (Score BETWEEN 0 AND 100),
    RightCount   integer NOT NULL CHECK (RightCount >= 0),
    WrongCount   integer NOT NULL CHECK (WrongCount >= 0),
    RightPercent text NOT NULL,
    CreateTime   timestamptz NOT NULL
);
CREATE INDEX IF NOT EXISTS tb_score_user ON trainer.tb_score (UserID, CreateTime);
-- The score list's order, newest first, read backwards without a sort.
DROP INDEX IF EXISTS trainer.tb_score_time;
CREATE INDEX IF NOT EXISTS tb_score_time_id ON trainer.tb_score (CreateTime, id);

CREATE TABLE IF NOT EXISTS trainer.tb_answer (
    id          bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    UserID      bigint NOT NULL REFERENCES trainer.tb_user (id) ON DELETE CASCADE,
    QuestionUid text NOT NULL,
    AnsweredAt  timestamptz NOT NULL,
    Answer      text NOT NULL DEFAULT '',
    IsRight     boolean NOT NULL,
    Source      text NOT NULL CHECK (Source IN ('practice', 'exam')),
    PaperKey    uuid  -- the exam paper the answer was given on
);
CREATE INDEX IF NOT EXISTS tb_answer_user ON trainer.tb_answer (UserID, AnsweredAt);

CREATE TABLE IF NOT EXISTS trainer.tb_favorite (
    UserID      bigint NOT NULL REFERENCES trainer.tb_user (id) ON DELETE CASCADE,
    QuestionUid text NOT NULL,
    AddedAt     timestamptz NOT NULL,
    PRIMARY KEY (UserID, QuestionUid)
);

-- The id of the connected examinee (their own row is the only one they see).
CREATE OR REPLACE FUNCTION trainer.my_id() RETURNS bigint
    LANGUAGE sql STABLE
    SET search_path = pg_catalog
AS $$ SELECT id FROM trainer.tb_user WHERE RoleName = current_user $$;

CREATE OR REPLACE FUNCTION trainer.role_name_for(name text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT
    SET search_path = pg_catalog
AS $$ SELECT 'examinee_' || left(encode(sha256(convert_to(normalize(name, NFKC), 'UTF8')), 'hex'), 24) $$;

-- Raises unless the name may be stored: given without blanks around it,
-- 1 to 32 characters, no control, direction-control or zero-width
-- characters, not the placeholder's name.
CREATE OR REPLACE FUNCTION trainer.check_name(name text) RETURNS void
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    IF name IS NULL OR name = '' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = '请输入考生姓名！';
    END IF;
    IF name ~ '^\s' OR name ~ '\s$' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = '考生姓名前后不能有空格。';
    END IF;
    IF char_length(name) > 32 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = '考生姓名最多 32 个字。';
    END IF;
    IF name ~ '[[:cntrl:]\u200b-\u200f\u202a-\u202e\u2060-\u2069\ufeff]' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = '考生姓名含有不可见的控制字符。';
    END IF;
    IF name = '未登录' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = '“未登录”不能作为考生姓名。';
    END IF;
END
$$;

-- Raises unless the caller (the account that logged in) is an administrator.
CREATE OR REPLACE FUNCTION trainer.require_admin() RETURNS void
    LANGUAGE plpgsql STABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'trainer_admin', 'MEMBER') THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = '只有【管理员】帐号才能使用此功能！';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION trainer.check_verifier(verifier text) RETURNS void
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    -- Only a verifier made by the client: a clear-text password would be
    -- written into the server's statement log.
    IF verifier IS NOT NULL AND verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'the password must be given as a SCRAM-SHA-256 verifier';
    END IF;
END
$$;

-- Adds an examinee with their own server account; returns the new id.
-- verifier: SCRAM-SHA-256 verifier of the password (PQencryptPasswordConn),
-- or NULL for an account without a password (it cannot log in until an
-- administrator sets one).
CREATE OR REPLACE FUNCTION trainer.create_examinee(name text, idnumber text, verifier text, valid boolean)
    RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog
AS $$
DECLARE
    role text := trainer.role_name_for(name);
    new_id bigint;
BEGIN
    PERFORM trainer.require_admin();
    PERFORM trainer.check_name(name);
    PERFORM trainer.check_verifier(verifier);
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = role)
       OR EXISTS (SELECT FROM trainer.tb_user WHERE lower(normalize(RealName, NFKC)) = lower(normalize(name, NFKC))) THEN
        RAISE EXCEPTION USING ERRCODE = '23505', MESSAGE = format('考生“%s”已经存在。', name);
    END IF;
    EXECUTE format('CREATE ROLE %I %s IN ROLE trainer_examinee PASSWORD %L',
                   role, CASE WHEN valid THEN 'LOGIN' ELSE 'NOLOGIN' END, verifier);
    INSERT INTO trainer.tb_user (RoleName, RealName, IDNumber, Status)
        VALUES (role, name, coalesce(idnumber, ''), CASE WHEN valid THEN 1 ELSE 0 END)
        RETURNING id INTO new_id;
    RETURN new_id;
END
$$;

-- Changes name, identity number and whether the examinee may log in. A new
-- name renames the account (its SCRAM password stays valid).
CREATE OR REPLACE FUNCTION trainer.update_examinee(examinee bigint, name text, idnumber text, valid boolean)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog
AS $$
DECLARE
    old_role text;
    new_role text := trainer.role_name_for(name);
BEGIN
    PERFORM trainer.require_admin();
    PERFORM trainer.check_name(name);
    SELECT RoleName INTO old_role FROM trainer.tb_user WHERE id = examinee FOR UPDATE;
    IF old_role IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '02000', MESSAGE = '考生不存在。';
    END IF;
    IF NOT valid AND pg_has_role(old_role, 'trainer_admin', 'MEMBER') THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = '【管理员】帐号不能设为失效。';
    END IF;
    IF EXISTS (SELECT FROM trainer.tb_user
               WHERE id <> examinee AND lower(normalize(RealName, NFKC)) = lower(normalize(name, NFKC))) THEN
        RAISE EXCEPTION USING ERRCODE = '23505', MESSAGE = format('考生“%s”已经存在。', name);
    END IF;
    IF new_role <> old_role THEN
        EXECUTE format('ALTER ROLE %I RENAME TO %I', old_role, new_role);
    END IF;
    EXECUTE format('ALTER ROLE %I %s', new_role, CASE WHEN valid THEN 'LOGIN' ELSE 'NOLOGIN' END);
    UPDATE trainer.tb_user
       SET RoleName = new_role, RealName = update_examinee.name, IDNumber = coalesce(update_examinee.idnumber, ''),
           Status = CASE WHEN valid THEN 1 ELSE 0 END
     WHERE id = examinee;
END
$$;

CREATE OR REPLACE FUNCTION trainer.set_examinee_password(examinee bigint, verifier text)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog
AS $$
DECLARE
    role text;
BEGIN
    PERFORM trainer.require_admin();
    IF verifier IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'a password is needed';
    END IF;
    PERFORM trainer.check_verifier(verifier);
    SELECT RoleName INTO role FROM trainer.tb_user WHERE id = examinee;
    IF role IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '02000', MESSAGE = '考生不存在。';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', role, verifier);
END
$$;

-- Deletes the examinee, with their scores, answers and favourites, and
-- their account. Administrators' accounts are not deleted.
CREATE OR REPLACE FUNCTION trainer.delete_examinee(examinee bigint)
    RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog
AS $$
DECLARE
    role text;
BEGIN
    PERFORM trainer.require_admin();
    SELECT RoleName INTO role FROM trainer.tb_user WHERE id = examinee FOR UPDATE;
    IF role IS NULL THEN
        RETURN;
    END IF;
    IF pg_has_role(role, 'trainer_admin', 'MEMBER') THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = '【管理员】不允许删除！';
    END IF;
    DELETE FROM trainer.tb_user WHERE id = examinee;
    EXECUTE format('DROP ROLE IF EXISTS %I', role);
END
$$;

-- An examinee's own password; run with the examinee's own rights.
CREATE OR REPLACE FUNCTION trainer.change_own_password(verifier text)
    RETURNS void
    LANGUAGE plpgsql SECURITY INVOKER
    SET search_path = pg_catalog
AS $$
BEGIN
    IF verifier IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'a password is needed';
    END IF;
    PERFORM trainer.check_verifier(verifier);
    EXECUTE format('ALTER ROLE %I PASSWORD %L', current_user, verifier);
END
$$;

-- Stamps the login time on the caller's own row.
CREATE OR REPLACE FUNCTION trainer.stamp_login() RETURNS void
    LANGUAGE sql SECURITY DEFINER
    SET search_path = pg_catalog
AS $$ UPDATE trainer.tb_user SET LoginTime = now() WHERE RoleName = session_user $$;

-- The first administrator (and any later one): run by a superuser only.
-- Creates the account, or makes an existing examinee of that name an
-- administrator; returns the account's name, whose password is then set
-- with psql's \password (which sends only a verifier).
CREATE OR REPLACE FUNCTION trainer.create_administrator(name text, verifier text DEFAULT NULL)
    RETURNS text
    LANGUAGE plpgsql SECURITY INVOKER
    SET search_path = pg_catalog
AS $$
DECLARE
    role text := trainer.role_name_for(name);
BEGIN
    PERFORM trainer.check_name(name);
    PERFORM trainer.check_verifier(verifier);
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = role) THEN
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', role, verifier);
    ELSIF verifier IS NOT NULL THEN
        EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', role, verifier);
    END IF;
    EXECUTE format('GRANT trainer_examinee, trainer_admin TO %I', role);
    INSERT INTO trainer.tb_user (RoleName, RealName, Status)
        SELECT role, name, 1
        WHERE NOT EXISTS (SELECT FROM trainer.tb_user WHERE RoleName = role);
    UPDATE trainer.tb_user SET Status = 1 WHERE RoleName = role;
    RETURN role;
END
$$;

-- Privileges: nothing for PUBLIC, then exactly what each group needs.
REVOKE ALL ON ALL TABLES IN SCHEMA trainer FROM PUBLIC, trainer_examinee, trainer_admin;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA trainer FROM PUBLIC, trainer_examinee, trainer_admin;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA trainer FROM PUBLIC, trainer_examinee, trainer_admin;

GRANT SELECT ON trainer.tb_user TO trainer_examinee;
GRANT SELECT, INSERT ON trainer.tb_score TO trainer_examinee;
GRANT SELECT, INSERT ON trainer.tb_answer TO trainer_examinee;
GRANT SELECT, INSERT, DELETE ON trainer.tb_favorite TO trainer_examinee;
GRANT DELETE ON trainer.tb_score, trainer.tb_answer TO trainer_admin;

GRANT EXECUTE ON FUNCTION trainer.my_id(), trainer.role_name_for(text), trainer.stamp_login(),
    trainer.change_own_password(text), trainer.check_verifier(text) TO trainer_examinee;
GRANT EXECUTE ON FUNCTION trainer.require_admin(), trainer.check_name(text),
    trainer.create_examinee(text, text, text, boolean), trainer.update_examinee(bigint, text, text, boolean),
    trainer.set_examinee_password(bigint, text), trainer.delete_examinee(bigint) TO trainer_admin;

-- Row-level security. Policies of a group apply to its members; an
-- administrator is a member of both groups, so the policies add up.
ALTER TABLE trainer.tb_user ENABLE ROW LEVEL SECURITY;
ALTER TABLE trainer.tb_score ENABLE ROW LEVEL SECURITY;
ALTER TABLE trainer.tb_answer ENABLE ROW LEVEL SECURITY;
ALTER TABLE trainer.tb_favorite ENABLE ROW LEVEL SECURITY;

DROP POLICY IF EXISTS own_row ON trainer.tb_user;
DROP POLICY IF EXISTS every_row ON trainer.tb_user;
CREATE POLICY own_row ON trainer.tb_user FOR SELECT TO trainer_examinee USING (RoleName = current_user);
CREATE POLICY every_row ON trainer.tb_user FOR SELECT TO trainer_admin USING (true);

DROP POLICY IF EXISTS own_read ON trainer.tb_score;
DROP POLICY IF EXISTS own_add ON trainer.tb_score;
DROP POLICY IF EXISTS admin_all ON trainer.tb_score;
CREATE POLICY own_read ON trainer.tb_score FOR SELECT TO trainer_examinee USING (UserID = (SELECT trainer.my_id()));
CREATE POLICY own_add ON trainer.tb_score FOR INSERT TO trainer_examinee WITH CHECK (UserID = (SELECT trainer.my_id()));
CREATE POLICY admin_all ON trainer.tb_score FOR ALL TO trainer_admin USING (true) WITH CHECK (true);

DROP POLICY IF EXISTS own_read ON trainer.tb_answer;
DROP POLICY IF EXISTS own_add ON trainer.tb_answer;
DROP POLICY IF EXISTS admin_all ON trainer.tb_answer;
CREATE POLICY own_read ON trainer.tb_answer FOR SELECT TO trainer_examinee USING (UserID = (SELECT trainer.my_id()));
CREATE POLICY own_add ON trainer.tb_answer FOR INSERT TO trainer_examinee WITH CHECK (UserID = (SELECT trainer.my_id()));
CREATE POLICY admin_all ON trainer.tb_answer FOR ALL TO trainer_admin USING (true) WITH CHECK (true);

DROP POLICY IF EXISTS own_read ON trainer.tb_favorite;
DROP POLICY IF EXISTS own_add ON trainer.tb_favorite;
DROP POLICY IF EXISTS own_remove ON trainer.tb_favorite;
DROP POLICY IF EXISTS admin_all ON trainer.tb_favorite;
CREATE POLICY own_read ON trainer.tb_favorite FOR SELECT TO trainer_examinee USING (UserID = (SELECT trainer.my_id()));
CREATE POLICY own_add ON trainer.tb_favorite FOR INSERT TO trainer_examinee WITH CHECK (UserID = (SELECT trainer.my_id()));
CREATE POLICY own_remove ON trainer.tb_favorite FOR DELETE TO trainer_examinee USING (UserID = (SELECT trainer.my_id()));
CREATE POLICY admin_all ON trainer.tb_favorite FOR ALL TO trainer_admin USING (true) WITH CHECK (true);

RESET ROLE;
COMMIT;
