select ci.uf  
  from norva_fin.cep cep 
      ,norva_fin.cidade ci 
 where cep.codigo_cidade = ci.id_cidade 
   and cep.cep  = :codigo_cep  